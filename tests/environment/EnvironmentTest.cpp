/*
 * Checks that crowd managers pass a look, laugh or react request on to the animator controllers
 * they list, and that those controllers turn their characters and change animation state. A small
 * scene is built from JSON, a request is made on a manager, frames are stepped, and the transforms
 * and state names are read back. Requests play out over frames, so turns and state changes are
 * read after stepping. The later tests cover empty lists, a missing Animator, a duplicate manager
 * and requests arriving through scene bindings.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "environment/EnvironmentManager.h"
#include "environment/EnvironmentTypes.h"
#include "environment/NPCAnimatorController.h"
#include "environment/NPCManager.h"
#include "platform/animation/Animator.h"
#include "platform/serialize/SceneEvent.h"
#include "support/RuntimeFixture.h"

namespace {

using engine::Animator;

class EnvironmentTest : public testing_support::RuntimeFixture {
protected:
    EnvironmentTest() { RegisterEnvironmentTypes(); }

    // Two bystanders with the game's bystander controller, a manager listing them, and a target.
    void LoadCrowd() {
        // The target stands at height 5 while the bystanders stand at 0, so a turn aimed straight
        // at it would tilt them. BystanderB starts yawed by 90 degrees and leaves npcIndex and
        // rotateDuration out, which exercises the defaults beside BystanderA's explicit values.
        LoadSceneJson(nlohmann::json::parse(R"({"objects": [
          {"id": "a", "name": "BystanderA", "transform": {"position": [0, 0, 0]},
           "components": [{"type": "Animator", "controller": "Animators/Bystander"},
                          {"type": "NPCAnimatorController", "npcIndex": 1, "rotateDuration": 0.5}]},
          {"id": "b", "name": "BystanderB", "transform": {"position": [4, 0, 0], "rotation": [0, 90, 0]},
           "components": [{"type": "Animator", "controller": "Animators/Bystander"},
                          {"type": "NPCAnimatorController"}]},
          {"name": "Crowd", "components": [{"type": "NPCManager", "npcAnimators": [{"ref": "a"}, {"ref": "b"}]}]},
          {"name": "Bully", "transform": {"position": [3, 5, 6]}}]})"));
    }
    NPCAnimatorController* Npc(const char* name) {
        return rt().Find(name)->GetComponent<NPCAnimatorController>();
    }
    Animator* Anim(const char* name) { return rt().Find(name)->GetComponent<Animator>(); }
    NPCManager* Crowd() { return rt().Find("Crowd")->GetComponent<NPCManager>(); }
};

TEST_F(EnvironmentTest, NpcIndexIsWrittenWhenCreated) {
    LoadCrowd();
    // Read before any frame is stepped: loading the scene alone must have written the parameter.
    // BystanderB gives no npcIndex and so reports 0.
    EXPECT_EQ(Anim("BystanderA")->GetInteger(Animator::StringToHash("npcIndex")), 1);
    EXPECT_EQ(Anim("BystanderB")->GetInteger(Animator::StringToHash("npcIndex")), 0);
    Step(2);
    EXPECT_EQ(Anim("BystanderA")->GetCurrentAnimatorStateInfo(0).name, "IdleSlow");
}

TEST_F(EnvironmentTest, LookAtTurnsOnlyAboutTheVerticalAxis) {
    LoadCrowd();
    Crowd()->SetNPCToLookAt(rt().Find("Bully")->transform());
    // Half of BystanderA's rotateDuration of 0.5, so the sample falls in the middle of the turn.
    StepSeconds(0.25f);
    const glm::vec3 halfway = rt().Find("BystanderA")->transform()->forward();
    EXPECT_LT(std::abs(halfway.y), 1e-5f) << "upright all the way through the turn";
    // Brings the total to 0.6 seconds, past BystanderA's 0.5. BystanderB turns for the default
    // duration, which has to fit in the same time.
    StepSeconds(0.35f);
    const glm::vec3 bully(3, 5, 6);
    for (const char* name : {"BystanderA", "BystanderB"}) {
        engine::Transform* t = rt().Find(name)->transform();
        const glm::vec3 f = t->forward();
        // The target is lowered to the bystander's own height before normalising. For BystanderA
        // at the origin that gives (3, 0, 6), for BystanderB at x = 4 it gives (-1, 0, 6).
        const glm::vec3 to = glm::normalize(glm::vec3(bully.x, t->position().y, bully.z) - t->position());
        EXPECT_NEAR(f.y, 0.0f, 1e-5f) << name;
        EXPECT_NEAR(glm::dot(f, to), 1.0f, 1e-4f) << name << " faces the bully's horizontal position";
        EXPECT_NEAR(glm::dot(t->up(), glm::vec3(0, 1, 0)), 1.0f, 1e-5f) << name;
    }
}

TEST_F(EnvironmentTest, LookAtAndLaughRunTogether) {
    LoadCrowd();
    Crowd()->SetNPCToLookAt(rt().Find("Bully")->transform());
    Crowd()->SetNPCToLaugh();
    Step(3);
    EXPECT_EQ(Anim("BystanderA")->GetCurrentAnimatorStateInfo(0).name, "Laugh");
    EXPECT_EQ(Anim("BystanderB")->GetCurrentAnimatorStateInfo(0).name, "Laugh");
    const glm::vec3 f = rt().Find("BystanderA")->transform()->forward();
    // BystanderA starts unrotated with no x in its forward vector, so a nonzero x after three
    // frames shows that laughing did not cancel the turn.
    EXPECT_GT(std::abs(f.x), 1e-3f) << "the turn is under way while laughing";
    Crowd()->SetNPCToReactAtGF();
    Step(2);
    EXPECT_EQ(std::string(Anim("BystanderB")->GetCurrentAnimatorStateInfo(0).name), "ReactToGf");
}

TEST_F(EnvironmentTest, EmptyListAndMissingAnimatorDoNothing) {
    auto* crowd = Create("Crowd")->AddComponent<NPCManager>();
    crowd->SetNPCToLaugh();
    crowd->SetNPCToLookAt(Create("Target")->transform());
    crowd->SetNPCToReactAtGF();
    auto* loner = Create("Loner")->AddComponent<NPCAnimatorController>();
    // The list is no longer empty, but its entry has no Animator to drive. The request must end in
    // a log line and not in a crash.
    crowd->npcAnimators.push_back(loner);
    crowd->SetNPCToLaugh();
    EXPECT_TRUE(LogContains("NPCAnimatorController 'Loner': no Animator"));
}

TEST_F(EnvironmentTest, SecondEnvironmentManagerDestroysItsOwnObject) {
    auto* first = Create("Env")->AddComponent<EnvironmentManager>();
    // Held as a Ref because it tests false once the object is destroyed; a raw pointer could not
    // be asked.
    engine::Ref<engine::GameObject> second = Create("Env2");
    second->AddComponent<EnvironmentManager>();
    Step();
    EXPECT_FALSE(second);
    EXPECT_EQ(EnvironmentManager::Instance(), first);
    LoadCrowd();
    // Limiting the list to BystanderA makes BystanderB the control: it must stay out of the laugh
    // even though the scene's own manager lists it.
    first->npcAnimators = {Npc("BystanderA")};
    first->SetNPCToLaugh();
    Step(2);
    EXPECT_EQ(Anim("BystanderA")->GetCurrentAnimatorStateInfo(0).name, "Laugh");
    EXPECT_NE(Anim("BystanderB")->GetCurrentAnimatorStateInfo(0).name, "Laugh");
}

// The environment manager has no caller in code, so a scene binding with the target as its argument is
// how it turns a crowd; the per-scene group takes the same binding.
TEST_F(EnvironmentTest, SceneBindingsTurnTheCrowdTowardsTheirTarget) {
    LoadCrowd();
    auto* env = Create("Env")->AddComponent<EnvironmentManager>();
    env->npcAnimators = {Npc("BystanderA")};
    // Each manager gets one bystander, so a binding that failed to run would leave its own
    // bystander unturned.
    Crowd()->npcAnimators = {Npc("BystanderB")};
    engine::SceneEvent onClick;
    // The argument is the target's GameObject, although direct callers pass a Transform; the
    // binding has to bridge the two.
    const engine::MethodArg bully(static_cast<engine::Object*>(rt().Find("Bully")));
    onClick.AddBinding(env, "SetNPCToLookAt", bully);
    onClick.AddBinding(Crowd(), "SetNPCToLookAt", bully);
    onClick.Invoke();
    StepSeconds(0.6f);
    for (const char* name : {"BystanderA", "BystanderB"}) {
        engine::Transform* t = rt().Find(name)->transform();
        const glm::vec3 to = glm::normalize(glm::vec3(3, t->position().y, 6) - t->position());
        EXPECT_NEAR(glm::dot(t->forward(), to), 1.0f, 1e-4f) << name;
    }
}

} // namespace
