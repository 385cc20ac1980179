/*
 * Checks Animator from asset to scene: the fixture writes a small controller under a content root,
 * a scene names it, and the test steps the runtime. A trigger moves it from Idle to Nod, whose
 * curve moves the child Head and whose event reaches a component on the animated object. A
 * controller name that resolves to nothing makes loading fail.
 */
#include <gtest/gtest.h>

#include "platform/animation/Animator.h"
#include "platform/core/Resources.h"
#include "support/RuntimeFixture.h"
#include "support/TestTypes.h"

using namespace engine;

namespace {

class AnimatorComponent : public testing_support::RuntimeFixture {
protected:
    AnimatorComponent() {
        auto content = dataDir() / "content";
        testing_support::WriteFile(content, "Animators/Nod.controller.json", R"({
          "parameters": [{"name": "nextSpeech", "type": "trigger"}],
          "clips": [{"name": "Idle", "length": 1.0, "loop": true, "curves": []},
                    {"name": "Nod", "length": 1.0, "loop": false,
                     "curves": [{"path": "Head", "property": "localPosition",
                                 "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 2, 0]}]}],
                     "events": [{"time": 0.5, "function": "Ping"}]}],
          "layers": [{"name": "Base", "defaultState": "Idle", "states": [
            {"name": "Idle", "clip": "Idle",
             "transitions": [{"to": "Nod", "conditions": [{"parameter": "nextSpeech", "mode": "set"}]}]},
            {"name": "Nod", "clip": "Nod"}]}]})");
        // Scenes name the controller as "Animators/Nod", relative to this root and without the
        // .controller.json ending.
        Resources::SetContentRoot(content.string());
    }
};

TEST_F(AnimatorComponent, ControllerFromASceneFileDrivesChildrenAndSendsEvents) {
    LoadSceneJson(nlohmann::json::parse(R"({"objects": [{"name": "Mother",
        "components": [{"type": "Animator", "controller": "Animators/Nod"}, {"type": "Recorder", "label": "m"}],
        "children": [{"name": "Head"}]}]})"));
    GameObject* mother = rt().Find("Mother");
    auto* anim = mother->GetComponent<Animator>();
    Step(2);
    EXPECT_EQ(anim->GetCurrentAnimatorStateInfo(0).name, "Idle");
    anim->SetTrigger(Animator::StringToHash("nextSpeech"));
    testing_support::Journal().clear();
    Step(30);
    EXPECT_EQ(anim->GetCurrentAnimatorStateInfo(0).name, "Nod");
    // Half a second into a 1 s clip that goes from 0 to 2 gives 1.0; a frame is worth about 0.033,
    // so the tolerance allows a frame of delay.
    EXPECT_NEAR(mother->transform()->Find("Head")->localPosition().y, 1.0f, 0.05f);
    Step(5); // past the event at 0.5 s
    auto& j = testing_support::Journal();
    EXPECT_EQ(std::count(j.begin(), j.end(), "m.Ping"), 1) << "the clip's event reached the object";
    // About 35 of the clip's 60 frames have played, so without the zero speed Head would go on
    // moving.
    anim->SetSpeed(0.0f);
    float y = mother->transform()->Find("Head")->localPosition().y;
    Step(10);
    EXPECT_FLOAT_EQ(mother->transform()->Find("Head")->localPosition().y, y);
}

TEST_F(AnimatorComponent, MissingControllerIsAContentError) {
    EXPECT_THROW(LoadSceneJson(nlohmann::json::parse(
                     R"({"objects": [{"name": "X", "components": [{"type": "Animator", "controller": "Nope"}]}]})")),
                 ContentError);
}

} // namespace
