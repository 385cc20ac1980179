/*
 * Runs the Animator component inside a runtime, from controller JSON on disk to its effect on
 * scene objects. The fixture writes one controller and points Resources at its folder before a
 * test body runs, since scenes look their controllers up there while loading. Tests load a scene,
 * step frames, then read state names, a child's position or the shared journal that the Recorder
 * component writes to. Bad content is expected to surface as ContentError, either from the load or
 * from a later step.
 */
#include <gtest/gtest.h>

#include <algorithm>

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
        // Idle loops until nextSpeech is set. Nod raises Head from y 0 to 2 over one second with
        // an event half way, and has no transition out, so the tests can sample it without the
        // state changing under them.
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
        // Scenes name a controller relative to this root and without its suffix: "Animators/Nod"
        // stands for Animators/Nod.controller.json.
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
    // Cleared before the frames that play Nod, so the count of m.Ping below covers this one play.
    testing_support::Journal().clear();
    Step(30);
    EXPECT_EQ(anim->GetCurrentAnimatorStateInfo(0).name, "Nod");
    // Half a second into the curve from 0 to 2 gives y = 1. The tolerance of 0.05 is 0.025 s of
    // clip time, which leaves room for a frame of 1/60 s spent entering the state at time 0.
    EXPECT_NEAR(mother->transform()->Find("Head")->localPosition().y, 1.0f, 0.05f);
    Step(5); // past the event at 0.5 s
    auto& j = testing_support::Journal();
    EXPECT_EQ(std::count(j.begin(), j.end(), "m.Ping"), 1) << "the clip's event reached the object";
    anim->SetSpeed(0.0f);
    // Head is still on its way to 2 here, so an unchanged y after ten more steps shows that speed
    // 0 holds the clip, not that the clip has ended.
    float y = mother->transform()->Find("Head")->localPosition().y;
    Step(10);
    EXPECT_FLOAT_EQ(mother->transform()->Find("Head")->localPosition().y, y);
}

TEST_F(AnimatorComponent, MissingControllerIsAContentError) {
    // No step follows the load, so the error has to come from loading the scene itself.
    EXPECT_THROW(
        LoadSceneJson(nlohmann::json::parse(
            R"({"objects": [{"name": "X", "components": [{"type": "Animator", "controller": "Nope"}]}]})")),
        ContentError);
}

// An event's argument reaches a one-argument method; one the method cannot take is a content error.
TEST_F(AnimatorComponent, EventsCallMethodsWithTheirArgument) {
    auto content = dataDir() / "content";
    // The events are 0.1 s apart, which fixes the order of the calls. Speed is given both a
    // fraction and the whole number 2, because an integer in the JSON must also reach a method
    // that takes a number.
    testing_support::WriteFile(content, "Animators/Face.controller.json", R"({
      "clips": [{"name": "Face", "length": 1.0, "events": [
          {"time": 0.1, "function": "Flag", "arg": true}, {"time": 0.2, "function": "Speed", "arg": 0.25},
          {"time": 0.3, "function": "Speed", "arg": 2}, {"time": 0.4, "function": "PingWith", "arg": 7},
          {"time": 0.5, "function": "Say", "arg": "hello"}, {"time": 0.6, "function": "Ping"}]}],
      "layers": [{"name": "Base", "defaultState": "Face", "states": [{"name": "Face", "clip": "Face"}]}]})");
    LoadSceneJson(nlohmann::json::parse(R"({"objects": [{"name": "Girl",
        "components": [{"type": "Animator", "controller": "Animators/Face"}, {"type": "Recorder", "label": "g"}]}]})"));
    testing_support::Journal().clear();
    Step(60);
    std::vector<std::string> calls;
    // Keeps the calls that carry an argument. The plain "g.Ping" has no parenthesis, so it is left
    // out here and counted on its own below.
    for (const std::string& e : testing_support::Journal())
        if (e.rfind("g.", 0) == 0 && e.find('(') != std::string::npos) calls.push_back(e);
    const std::vector<std::string> expected = {"g.Flag(true)", "g.Speed(0.250000)", "g.Speed(2.000000)",
                                               "g.Ping(7)", "g.Say(hello)"};
    EXPECT_EQ(calls, expected);
    auto& j = testing_support::Journal();
    EXPECT_EQ(std::count(j.begin(), j.end(), "g.Ping"), 1);

    // One event to splice into a clip, and the part of the error message that tells what was wrong
    // with it.
    struct Bad {
        const char* event;
        const char* expected;
    };
    const Bad bad[] = {
        {R"({"time": 0.1, "function": "Flag"})",
         "event 'Flag' passes no argument, but Recorder.Flag takes a boolean"},
        {R"({"time": 0.1, "function": "Flag", "arg": 1})",
         "event 'Flag' passes a number, but Recorder.Flag takes a boolean"},
        {R"({"time": 0.1, "function": "Speed", "arg": "fast"})",
         "passes a string, but Recorder.Speed takes a number"},
        {R"({"time": 0.1, "function": "Ping", "arg": 1})",
         "passes a number, but Recorder.Ping takes no argument"},
        {R"({"time": 0.1, "function": "PingObject", "arg": "Head"})", "Recorder.PingObject takes an object"},
    };
    int n = 0;
    for (const Bad& b : bad) {
        // Each case has its own asset, Animators/Bad0, Animators/Bad1 and so on, so the path in
        // the message also identifies the case.
        const std::string file = "Animators/Bad" + std::to_string(n++);
        testing_support::WriteFile(
            content, file + ".controller.json",
            std::string(R"({"clips": [{"name": "C", "length": 1.0, "events": [)") + b.event +
                R"(]}], "layers": [{"name": "Base", "defaultState": "S", "states": [{"name": "S", "clip": "C"}]}]})");
        // In nlohmann's brace lists, a list made up of pairs that start with a string becomes an
        // object and other lists become arrays. The extra braces around the Doll therefore make a
        // one-element array.
        nlohmann::json scene = {
            {"objects",
             {{{"name", "Doll"},
               {"components", {{{"type", "Animator"}, {"controller", file}}, {{"type", "Recorder"}}}}}}}};
        engine::Scene* s = LoadSceneJson(scene);
        try {
            // The event at 0.1 s falls well within 20 steps. The load stands outside the try, so
            // the mismatch has to be reported when stepping, not when loading.
            Step(20);
            ADD_FAILURE() << b.event << ": no error";
        } catch (const ContentError& e) {
            const std::string msg = e.what();
            EXPECT_NE(msg.find("Animator on 'Doll' (" + Resources::FullPath(file + ".controller.json") + ")"),
                      std::string::npos)
                << msg;
            EXPECT_NE(msg.find(b.expected), std::string::npos) << b.event << ": " << msg;
        }
        for (GameObject* go : s->GetAllGameObjects()) {
            go->SetActive(false); // its animator stops before the destruction at the end of the frame
            Object::Destroy(go);
        }
        // Destroy is deferred to the end of a frame, so this step carries it out before the next
        // case loads its own Doll.
        Step();
    }
}

} // namespace
