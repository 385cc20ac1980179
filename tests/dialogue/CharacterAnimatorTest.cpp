/*
 * Checks how a character's requests drive its animation and how the animation ends the wait that a
 * request began. A request sets an index and a trigger on the state machine and raises a waiting
 * flag; a trigger behaviour on the state clears that flag on entry or once enough of the state has
 * played. Some tests step the whole runtime, others update a state machine by hand where exact
 * times matter. The dialogue types must be registered before any JSON that names them is read,
 * which the fixture's constructor does.
 */
#include <gtest/gtest.h>

#include "dialogue/CharacterAnimationStateTrigger.h"
#include "dialogue/CharacterAnimatorController.h"
#include "dialogue/DialogueTypes.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/AnimatorStateMachine.h"
#include "platform/core/ContentError.h"
#include "platform/core/Resources.h"
#include "support/RuntimeFixture.h"

namespace {

using engine::Animator;
using engine::Object;

// Exposes the protected query for tests.
class ProbeController : public CharacterAnimatorController {
public:
    using CharacterAnimatorController::IsAnimationPlaying;
    using CharacterAnimatorController::SetWaitingForAnimation;
    // Scene data fills this field through a reference; here it is set by hand. It has to happen
    // before the first Step, as a controller that starts without an animator throws a
    // ContentError.
    void UseAnimator(Animator* a) { animator = a; }
};

// Idle -> Speak on "nextSpeech"; Speak carries the trigger under test and loops once a second.
std::shared_ptr<const engine::AnimatorController> OneStateController(const std::string& trigger) {
    // The argument is pasted as text into the "behaviours" array, so it must be a complete JSON
    // object. The clip lasts 1 second, so the normalized time in Speak equals the seconds spent
    // there. Speak has no transition of its own and is left through "reset" alone.
    return engine::AnimatorController::Parse(R"({
      "parameters": [{"name": "speechIndex", "type": "int"}, {"name": "choiceIndex", "type": "int"},
                     {"name": "nextSpeech", "type": "trigger"}, {"name": "reset", "type": "trigger"}],
      "clips": [{"name": "Loop", "length": 1.0, "loop": true}],
      "layers": [{"name": "Base", "defaultState": "Idle",
        "anyStateTransitions": [{"to": "Idle", "conditions": [{"parameter": "reset", "mode": "set"}]}],
        "states": [
          {"name": "Idle", "transitions": [{"to": "Speak", "conditions": [{"parameter": "nextSpeech", "mode": "set"}]}]},
          {"name": "Speak", "clip": "Loop", "behaviours": [)" +
                                                 trigger + R"(]}]}]})",
                                             "Test.controller.json");
}

class CharacterAnimatorTest : public testing_support::RuntimeFixture {
protected:
    CharacterAnimatorTest() { RegisterDialogueTypes(); }

    // A character object with an animator running `controller` and a controller component.
    ProbeController* MakeCharacter(std::shared_ptr<const engine::AnimatorController> controller,
                                   const std::string& name = "Mother") {
        engine::GameObject* go = Create(name);
        auto* anim = go->AddComponent<Animator>();
        anim->SetController(std::move(controller));
        auto* c = go->AddComponent<ProbeController>();
        c->UseAnimator(anim);
        return c;
    }
    Animator* Anim(CharacterAnimatorController* c) { return c->GetComponent<Animator>(); }
};

TEST_F(CharacterAnimatorTest, RequestsSetTheIndexFireTheTriggerAndWait) {
    auto* c = MakeCharacter(OneStateController(R"({"type": "CharacterAnimationStateTrigger"})"));
    // This test never steps, so no transition uses up the triggers and they can still be read as
    // set.
    auto& m = Anim(c)->Machine();
    EXPECT_FALSE(c->IsWaitingForAnimation());
    c->SetSpeechIndex(1);
    c->SetSpeechIndex(2); // before any trigger fired: the second replaces the first
    EXPECT_EQ(m.GetInteger("speechIndex"), 2);
    EXPECT_TRUE(m.IsTriggerSet("nextSpeech"));
    EXPECT_TRUE(c->IsWaitingForAnimation());
    c->SetChoiceIndex(1);
    EXPECT_EQ(m.GetInteger("choiceIndex"), 1);
    EXPECT_TRUE(c->IsWaitingForAnimation());
    c->StopWaitingForAnimation();
    // The argument says whether the request also waits; with false the trigger is sent and no wait
    // begins.
    c->TriggerNextSpeech(false);
    EXPECT_FALSE(c->IsWaitingForAnimation());
    c->TriggerNextSpeech(true);
    EXPECT_TRUE(c->IsWaitingForAnimation());
    c->ResetToOriginal();
    EXPECT_TRUE(m.IsTriggerSet("reset"));
}

TEST_F(CharacterAnimatorTest, ReleaseOnEnterHappensOncePerTriggerInstance) {
    // Both ways of releasing are on, so a release at entry must also use up the one due at 0.9.
    auto controller = OneStateController(R"({"type": "CharacterAnimationStateTrigger", "triggerOnEnter": true,
                                             "triggerOnStateEnded": true})");
    auto* mother = MakeCharacter(controller, "Mother");
    auto* dog = MakeCharacter(controller, "Dog");
    mother->SetSpeechIndex(1);
    // One frame enters the default state Idle and the next takes the transition into Speak.
    Step(2);
    EXPECT_FALSE(mother->IsWaitingForAnimation()) << "released on entry";
    // The machine is in Speak already and nothing there answers "nextSpeech", so the state keeps
    // playing instead of starting over.
    mother->TriggerNextSpeech(true); // waits again; the state plays on past 0.9 but must not release twice
    Step(90);
    EXPECT_TRUE(mother->IsWaitingForAnimation());
    mother->ResetToOriginal();
    Step(2);
    mother->SetSpeechIndex(1); // the same state entered again: its instance has fired already
    Step(90);
    EXPECT_TRUE(mother->IsWaitingForAnimation());
    // Both characters share one controller asset, so this fails if the fired flag is kept in the
    // asset instead of in each machine's copy.
    dog->SetSpeechIndex(1); // another character has its own instance
    Step(2);
    EXPECT_FALSE(dog->IsWaitingForAnimation());
}

// The threshold is inclusive: exactly 0.9 releases, 0.89 does not.
struct ThresholdCase {
    double dt;
    int updates;
    bool released;
};
class TriggerThreshold : public CharacterAnimatorTest, public ::testing::WithParamInterface<ThresholdCase> {};

TEST_P(TriggerThreshold, ReleasesAtTheFractionOfThePlay) {
    const ThresholdCase tc = GetParam();
    engine::GameObject* go = Create("Teacher");
    // The runtime is not stepped in this test, so the start check that demands an animator does
    // not run for this controller.
    auto* c = go->AddComponent<ProbeController>();
    engine::AnimatorStateMachine m(OneStateController(R"({"type": "CharacterAnimationStateTrigger",
                                                           "triggerOnStateEnded": true})"));
    // The trigger finds the controller to release through this object, so the two must belong
    // together.
    m.SetGameObject(go);
    c->SetWaitingForAnimation(true); // the machine is driven here, not through an animator
    // Set ahead of both updates: the trigger stays set while Idle is entered and is used up by the
    // transition in the second one.
    m.SetTrigger("nextSpeech");
    m.Update(0.0); // enters Idle
    m.Update(0.0); // takes the transition into Speak at time 0
    ASSERT_EQ(m.GetCurrentStateInfo().name, "Speak");
    for (int i = 0; i < tc.updates; ++i)
        m.Update(tc.dt);
    EXPECT_EQ(!c->IsWaitingForAnimation(), tc.released) << m.GetCurrentStateInfo().normalizedTime;
    // Fetches this machine's own instance, whose flag must agree with the controller's.
    auto* trigger = m.GetBehaviour<CharacterAnimationStateTrigger>("Speak");
    ASSERT_NE(trigger, nullptr);
    EXPECT_EQ(trigger->isTriggered, tc.released);
}

// Adding 0.1 nine times in doubles gives 0.8999999999999999, so the release at 0.9 must not be
// lost to rounding, while 0.89 has to stay unreleased. The two step sizes reach the threshold by
// different sums.
INSTANTIATE_TEST_SUITE_P(Threshold, TriggerThreshold,
                         ::testing::Values(ThresholdCase{0.1, 9, true}, ThresholdCase{0.01, 89, false},
                                           ThresholdCase{0.01, 90, true}, ThresholdCase{0.1, 8, false}));

TEST_F(CharacterAnimatorTest, TriggerWithoutControllerKeepsLookingUntilOneIsThere) {
    engine::GameObject* go = Create("Prop");
    engine::AnimatorStateMachine m(OneStateController(R"({"type": "CharacterAnimationStateTrigger",
                                                           "triggerOnEnter": true, "triggerOnStateEnded": true})"));
    m.SetGameObject(go);
    m.SetTrigger("nextSpeech");
    m.Update(0.0);
    m.Update(0.0);
    // Ten updates of 0.1 pass both the entry and the 0.9 mark with no controller on the object.
    // The trigger must not count as fired, or the wait begun below would never end.
    for (int i = 0; i < 10; ++i)
        m.Update(0.1);
    auto* trigger = m.GetBehaviour<CharacterAnimationStateTrigger>("Speak");
    EXPECT_FALSE(trigger->isTriggered);
    auto* c = go->AddComponent<ProbeController>();
    c->SetWaitingForAnimation(true);
    // The time is now about 1.1, past the first play of the loop, and the release still comes.
    m.Update(0.1);
    EXPECT_TRUE(trigger->isTriggered);
    EXPECT_FALSE(c->IsWaitingForAnimation());
}

TEST_F(CharacterAnimatorTest, SlowToggleRestoresNormalSpeed) {
    auto* c = MakeCharacter(OneStateController(R"({"type": "CharacterAnimationStateTrigger"})"));
    // Starting from 2.5 shows that switching slow off sets the speed to 1 and does not bring back
    // the earlier value.
    c->SetAnimatorSpeed(2.5f);
    c->ToggleSlowAnimation(true);
    EXPECT_FLOAT_EQ(Anim(c)->speed(), 0.01f);
    c->ToggleSlowAnimation(false);
    EXPECT_FLOAT_EQ(Anim(c)->speed(), 1.0f);
}

TEST_F(CharacterAnimatorTest, IsAnimationPlayingEndsWithTheFirstPlay) {
    auto* c = MakeCharacter(OneStateController(R"({"type": "CharacterAnimationStateTrigger"})"));
    c->TriggerNextSpeech(false);
    Step(2);
    EXPECT_TRUE(c->IsAnimationPlaying("Speak"));
    EXPECT_FALSE(c->IsAnimationPlaying("Idle"));
    // Speak is still the current state here, since nothing leaves it; the answer changes because
    // of the time played, not because of a transition.
    Step(60); // the looping state is past its first play
    EXPECT_FALSE(c->IsAnimationPlaying("Speak"));
}

// A character that could never release a wait stops its scene from starting, naming the object.
TEST_F(CharacterAnimatorTest, CharacterWithoutAnimatorOrControllerIsAContentErrorAtStart) {
    struct Case {
        const char* what;
        const char* components;
        const char* expected;
    };
    // The first object has no animator at all. The second has one that the reference finds, but
    // with no controller assigned.
    const Case cases[] = {
        {"no animator", R"([{"type": "CharacterAnimatorController"}])",
         "CharacterAnimatorController on 'Doll': no animator (field 'animator')"},
        {"animator without controller", R"([{"type": "Animator", "id": "anim"},
           {"type": "CharacterAnimatorController", "animator": {"ref": "anim"}}])",
         "CharacterAnimatorController on 'Doll': its animator on 'Doll' has no controller"},
    };
    for (const Case& c : cases) {
        LoadSceneJson(nlohmann::json::parse(std::string(R"({"objects": [{"name": "Doll", "components": )") +
                                            c.components + "}]}"));
        try {
            // Loading succeeds and the error comes from the first frame, when the controller
            // starts.
            Step();
            ADD_FAILURE() << c.what << ": the scene started";
        } catch (const engine::ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos)
                << c.what << ": " << e.what();
        }
        // Both cases use the name 'Doll', so the failed one is destroyed, and a frame run, before
        // the next is loaded; otherwise Find could return the old object.
        Object::Destroy(rt().Find("Doll"));
        Step();
    }
}

TEST_F(CharacterAnimatorTest, RequestBeforeStartWithoutAnimatorIsAContentErrorNotAWait) {
    auto* c = Create("Doll")->AddComponent<CharacterAnimatorController>();
    try {
        // No frame has run, so the check made at start has not happened yet and the request has to
        // make its own.
        c->SetSpeechIndex(1);
        ADD_FAILURE() << "no error";
    } catch (const engine::ContentError& e) {
        EXPECT_NE(std::string(e.what()).find(
                      "'Doll': no animator (field 'animator'), so SetSpeechIndex cannot play"),
                  std::string::npos)
            << e.what();
    }
    // The error must come before the flag is raised, or a caller that catches it would wait for a
    // release that nothing sends.
    EXPECT_FALSE(c->IsWaitingForAnimation()) << "nothing to wait for";
}

// Animation events reach the character's one-argument methods (a clip that slows its character down).
TEST_F(CharacterAnimatorTest, AnAnimationEventSetsTheSpeed) {
    auto content = dataDir() / "content";
    testing_support::WriteFile(content, "Animators/Tired.controller.json", R"({
      "clips": [{"name": "Tired", "length": 1.0, "events": [{"time": 0.2, "function": "SetAnimatorSpeed", "arg": 0.5}]}],
      "layers": [{"name": "Base", "defaultState": "Tired", "states": [{"name": "Tired", "clip": "Tired"}]}]})");
    // Set before the scene loads, because "Animators/Tired" is looked up under this root, where
    // the file carries the ending .controller.json.
    engine::Resources::SetContentRoot(content.string());
    LoadSceneJson(nlohmann::json::parse(R"({"objects": [{"name": "Dad", "components": [
        {"type": "Animator", "id": "anim", "controller": "Animators/Tired"},
        {"type": "CharacterAnimatorController", "animator": {"ref": "anim"}}]}]})"));
    auto* anim = rt().Find("Dad")->GetComponent<Animator>();
    // Six frames must end before the event at 0.2 s and sixteen after it, which holds for a frame
    // time between about 0.0125 s and 0.033 s.
    Step(6);
    EXPECT_FLOAT_EQ(anim->speed(), 1.0f);
    Step(10);
    EXPECT_FLOAT_EQ(anim->speed(), 0.5f);
}

// The game's speaking-character asset: every speech and choice state releases the wait.
TEST_F(CharacterAnimatorTest, SpeakingCharacterAssetReleasesEveryRequest) {
    LoadSceneJson(nlohmann::json::parse(R"({"objects": [{"id": "mom", "name": "Mom", "components": [
        {"type": "Animator", "id": "anim", "controller": "Animators/SpeakingCharacter"},
        {"type": "CharacterAnimatorController", "animator": {"ref": "anim"}}]}]})"));
    auto* c = rt().Find("Mom")->GetComponent<CharacterAnimatorController>();
    auto* anim = rt().Find("Mom")->GetComponent<Animator>();
    // Runs the controller's start before the first request.
    Step();
    // The first value picks a choice over a speech, the second is the index: {false, 2} expects
    // the state "Speech2" and {true, 1} expects "Choice1".
    const std::vector<std::pair<bool, int>> requests = {{false, 1}, {false, 2}, {false, 3}, {true, 1}};
    for (auto [choice, index] : requests) {
        if (choice)
            c->SetChoiceIndex(index);
        else
            c->SetSpeechIndex(index);
        // The request raises the flag itself, so this cannot pass at once on a wait that never
        // began. A state without a working trigger runs into the 300 frames.
        ASSERT_TRUE(StepUntil([&] { return !c->IsWaitingForAnimation(); }, 300)) << choice << " " << index;
        // The release has to come from within the requested state, not after the machine has left
        // it.
        EXPECT_EQ(anim->GetCurrentAnimatorStateInfo(0).name,
                  std::string(choice ? "Choice" : "Speech") + std::to_string(index));
        // Lets the state play out to Idle, so that the next request starts from the same place as
        // the first.
        StepUntil([&] { return anim->GetCurrentAnimatorStateInfo(0).IsName("Idle"); }, 300);
    }
    c->ResetToOriginal();
    Step(2);
    EXPECT_EQ(anim->GetCurrentAnimatorStateInfo(0).name, "Idle");
}

} // namespace
