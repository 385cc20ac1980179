// Behaviours: callbacks with normalised time, the inclusive threshold, per-animator instances,
// the animated object pointer and the registry.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "AnimationTestRegistry.h"
#include "platform/animation/AnimationError.h"
#include "platform/animation/AnimatorStateMachine.h"
#include "platform/core/ContentError.h"

using engine::AnimatorStateMachine;

namespace {

// Speech plays a clip of length 1 but leaves at exitTime 2, so its normalised time runs past 1 and
// the state lasts 2 s. It carries both behaviours, while Idle has none.
constexpr const char* kSpeech = R"({
  "parameters": [{"name": "nextSpeech", "type": "trigger"}],
  "clips": [{"name": "Idle", "length": 1, "loop": true}, {"name": "Talk", "length": 1}],
  "layers": [{"name": "Base", "defaultState": "Idle", "states": [
    {"name": "Idle", "clip": "Idle",
     "transitions": [{"to": "Speech", "conditions": [{"parameter": "nextSpeech", "mode": "set"}]}]},
    {"name": "Speech", "clip": "Talk",
     "behaviours": [{"type": "ThresholdRelease", "triggerOnStateEnded": true}, {"type": "Recording"}],
     "transitions": [{"to": "Idle", "exitTime": 2}]}
  ]}]
})";

TEST(StateBehaviour, ThresholdIsInclusiveAtExactlyPointNine) {
    struct Case {
        double dt;
        // Updates after the one that enters the state; the entering update leaves the time at 0.
        int updatesInState;
        bool released;
    };
    // Time in a state is start + steps x dt, so nine steps of 0.1 are 0.9 exactly.
    const Case cases[] = {
        {0.1, 8, false}, {0.1, 9, true}, {0.01, 89, false}, {0.01, 90, true}, {0.3, 3, true}};
    // The 0.1 and 0.01 cases come in pairs on either side of the threshold: 8 steps of 0.1 reach
    // 0.8 and must not release, 9 reach 0.9 and must.
    for (const Case& c : cases) {
        AnimatorStateMachine a(ParseController(kSpeech));
        a.SetTrigger("nextSpeech");
        a.Update(c.dt); // enters Speech at time 0
        ASSERT_EQ(a.GetCurrentStateInfo().name, "Speech");
        for (int i = 0; i < c.updatesInState; ++i)
            a.Update(c.dt);
        auto* trigger = a.GetBehaviour<ThresholdReleaseBehaviour>("Speech");
        ASSERT_NE(trigger, nullptr);
        EXPECT_EQ(trigger->isTriggered, c.released) << "dt " << c.dt << " x " << c.updatesInState;
        if (c.released) {
            EXPECT_GE(trigger->releasedAt, 0.9f);
        }
    }
    AnimatorStateMachine a(ParseController(kSpeech));
    a.SetTrigger("nextSpeech");
    // The first update enters Speech at 0 and the other nine bring it to 0.9.
    for (int i = 0; i < 10; ++i)
        a.Update(0.1);
    EXPECT_EQ(a.GetBehaviour<ThresholdReleaseBehaviour>("Speech")->releasedAt,
              0.9f); // exactly, not 0.90000004
}

TEST(StateBehaviour, ReleasesOnceEvenWhenTheStateIsEnteredAgain) {
    AnimatorStateMachine a(ParseController(kSpeech));
    for (int round = 0; round < 3; ++round) {
        a.SetTrigger("nextSpeech");
        // One update enters Speech and 20 more reach its exit at 2 s. The remaining 19 pass in
        // Idle, so the next round's trigger finds Idle current.
        for (int i = 0; i < 40; ++i)
            a.Update(0.1); // Speech for 2 s, then back to Idle
    }
    const auto* trigger = a.GetBehaviour<ThresholdReleaseBehaviour>("Speech");
    // isTriggered is never reset and the instance outlives the visit to the state, so the second
    // and third entries find it already set.
    EXPECT_EQ(trigger->releases, 1);
    const auto* recorder = a.GetBehaviour<RecordingBehaviour>("Speech");
    // A visit makes 22 calls: enter, 20 updates and exit. Three visits make 66, while two would
    // make just 44.
    EXPECT_GT(recorder->calls, 60); // it did run three times
}

TEST(StateBehaviour, EnterUpdateExitSeeTheNormalisedTime) {
    std::vector<std::string> log;
    AnimatorStateMachine a(ParseController(kSpeech, &log));
    a.SetTrigger("nextSpeech");
    // Update 1 enters at time 0, update 21 reaches 2 and exits, and update 22 runs in Idle, which
    // has no behaviours and logs nothing.
    for (int i = 0; i < 22; ++i)
        a.Update(0.1);
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log.front(), "enter Speech 0");
    // The update that enters the state also calls OnStateUpdate at time 0, so the line at index n
    // + 1 belongs to time n x 0.1 and index 10 holds 0.9.
    EXPECT_EQ(log[1], "update Speech 0");
    EXPECT_EQ(log[10], "update Speech 0.9");
    // The step that reaches the exit time logs the exit alone, with no "update Speech 2" before
    // it.
    EXPECT_EQ(log.back(), "exit Speech 2");
    EXPECT_EQ(log.size(), 2u + 20u); // enter, 20 updates (0 to 1.9), exit
    EXPECT_EQ(a.GetCurrentStateInfo().name, "Idle");
}

TEST(StateBehaviour, TriggerOnEnterReleasesAtEntryAndNeverAgain) {
    std::string json = kSpeech;
    // 27 is the length of the matched text, from the opening quote to the end of true, so the
    // closing brace after it stays in place.
    json.replace(json.find("\"triggerOnStateEnded\": true"), 27,
                 "\"triggerOnStateEnded\": true, \"triggerOnEnter\": true");
    AnimatorStateMachine a(ParseController(json));
    a.SetTrigger("nextSpeech");
    a.Update(0.1);
    const auto* trigger = a.GetBehaviour<ThresholdReleaseBehaviour>("Speech");
    EXPECT_EQ(trigger->releases, 1);
    EXPECT_EQ(trigger->releasedAt, 0.0f);
    // These updates take the time to 1.5, past the threshold, with triggerOnStateEnded still on.
    // The release at entry has to block the second one.
    for (int i = 0; i < 15; ++i)
        a.Update(0.1);
    EXPECT_EQ(trigger->releases, 1);
}

TEST(StateBehaviour, EveryAnimatorHasItsOwnInstances) {
    // Both machines share this one parsed controller, so separate behaviours can only come from
    // each machine making its own.
    auto controller = ParseController(kSpeech);
    AnimatorStateMachine first(controller);
    AnimatorStateMachine second(controller);
    auto* a = first.GetBehaviour<ThresholdReleaseBehaviour>("Speech");
    auto* b = second.GetBehaviour<ThresholdReleaseBehaviour>("Speech");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    first.SetTrigger("nextSpeech");
    // One update to enter and eleven more reach 1.1, past the threshold of 0.9. The second machine
    // gets the same updates but no trigger, so it stays in Idle.
    for (int i = 0; i < 12; ++i)
        first.Update(0.1);
    for (int i = 0; i < 12; ++i)
        second.Update(0.1);
    EXPECT_TRUE(a->isTriggered);
    EXPECT_FALSE(b->isTriggered);
    // Asking for a behaviour in a state that has none gives null, not an error.
    EXPECT_EQ(first.GetBehaviour<ThresholdReleaseBehaviour>("Idle"), nullptr);
}

TEST(StateBehaviour, CallbacksReceiveTheAnimatedObjectTheOwnerSet) {
    auto controller = ParseController(kSpeech);
    AnimatorStateMachine a(controller);
    int owner = 0; // stands in for the object: the state machine only carries the pointer
    auto* object = reinterpret_cast<engine::GameObject*>(&owner);
    // Set before the update that enters Speech, so the enter callback already receives it. Neither
    // behaviour in this controller dereferences the pointer.
    a.SetGameObject(object);
    a.SetTrigger("nextSpeech");
    a.Update(0.1);
    EXPECT_EQ(a.GetBehaviour<RecordingBehaviour>("Speech")->lastObject, object);
    EXPECT_EQ(a.GetGameObject(), object);
}

TEST(StateBehaviour, FieldsComeFromTheAssetAndDefaultsStay) {
    constexpr const char* json =
        R"({"layers": [{"name": "L", "defaultState": "S", "states": [{"name": "S", "behaviours": [
        {"type": "ThresholdRelease", "stateTimeThreshold": 0.5},
        {"type": "ThresholdRelease", "triggerOnEnter": true}]}]}]})";
    AnimatorStateMachine a(ParseController(json));
    // With two behaviours of one type in a state, the lookup returns the one listed first in the
    // asset.
    const auto* first = a.GetBehaviour<ThresholdReleaseBehaviour>("S");
    ASSERT_NE(first, nullptr);
    EXPECT_FLOAT_EQ(first->stateTimeThreshold, 0.5f);
    EXPECT_FALSE(first->triggerOnEnter);
    a.Update(0.1);
    // The first instance has both trigger flags off, so its lower threshold alone can't make it
    // release.
    EXPECT_FALSE(first->isTriggered); // the second one released on entry, not the first
}

TEST(StateBehaviourRegistry, RegisteringANameTwiceIsRefused) {
    engine::StateMachineBehaviourRegistry registry;
    registry.Register<ThresholdReleaseBehaviour>("Release");
    EXPECT_THROW(registry.Register<ThresholdReleaseBehaviour>("Release"), engine::UsageError);
    EXPECT_NE(registry.Find("Release"), nullptr);
    // Names are matched case by case, letter for letter.
    EXPECT_EQ(registry.Find("release"), nullptr);
    // The refused registration leaves the list as it was, with the name in it once.
    EXPECT_EQ(registry.Names(), "Release");
}

TEST(StateBehaviourRegistry, TheDefaultRegistryLoadsTheGamesTypes) {
    // The game registers its classes into the default registry at start-up.
    class GameBehaviour : public engine::StateMachineBehaviour {};
    auto& registry = engine::StateMachineBehaviourRegistry::Default();
    // The default registry is shared by the whole process and a second registration throws, so the
    // check lets this test run repeatedly in one process.
    if (!registry.Find("AnimationTestGameBehaviour"))
        registry.Register<GameBehaviour>("AnimationTestGameBehaviour");
    // No registry is passed here, so the type name has to be found in the default one.
    auto controller = engine::AnimatorController::Parse(
        R"({"layers": [{"name": "L", "defaultState": "S", "states": [{"name": "S", "behaviours": [{"type": "AnimationTestGameBehaviour"}]}]}]})",
        "default.json");
    AnimatorStateMachine a(controller);
    EXPECT_NE(a.GetBehaviour<GameBehaviour>("S"), nullptr);
}

} // namespace
