// Parameters, transitions, triggers, exit time, any-state transitions, playback speed and the
// documented order of one update.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AnimationTestRegistry.h"
#include "RecordingBinding.h"
#include "platform/animation/AnimatorStateMachine.h"
#include "platform/core/Log.h"

using engine::AnimatorStateMachine;

namespace {

// A speaking character as the game uses one: speech and choice indices, "nextSpeech", "reset".
constexpr const char* kCharacter = R"({
  "parameters": [
    {"name": "speechIndex", "type": "int"},
    {"name": "choiceIndex", "type": "int"},
    {"name": "nextSpeech", "type": "trigger"},
    {"name": "reset", "type": "trigger"}
  ],
  "clips": [
    {"name": "Idle", "length": 2, "loop": true},
    {"name": "Talk", "length": 1}
  ],
  "layers": [{
    "name": "Base", "defaultState": "Idle",
    "anyStateTransitions": [{"to": "Idle", "conditions": [{"parameter": "reset", "mode": "set"}]}],
    "states": [
      {"name": "Idle", "clip": "Idle", "transitions": [
        {"to": "Speech1", "conditions": [{"parameter": "nextSpeech", "mode": "set"},
                                         {"parameter": "speechIndex", "mode": "equals", "value": 1}]},
        {"to": "Speech2", "conditions": [{"parameter": "nextSpeech", "mode": "set"},
                                         {"parameter": "speechIndex", "mode": "equals", "value": 2}]},
        {"to": "Choice", "conditions": [{"parameter": "nextSpeech", "mode": "set"},
                                        {"parameter": "choiceIndex", "mode": "greater", "value": 0}]}
      ]},
      {"name": "Speech1", "clip": "Talk", "transitions": [{"to": "Idle", "exitTime": 1}]},
      {"name": "Speech2", "clip": "Talk", "transitions": [{"to": "Idle", "exitTime": 1}]},
      {"name": "Choice", "clip": "Talk"}
    ]
  }]
})";

// Googletest builds a new fixture for each TEST_F, so every test starts with a freshly parsed
// controller, no trigger set and both indices at 0. Tests that loop over cases create their own
// animator for each case instead.
class CharacterAnimator : public ::testing::Test {
protected:
    CharacterAnimator() : animator(ParseController(kCharacter)) { engine::Log::SetEcho(false); }
    // Returns a string of its own, so a result can be kept and compared after later updates.
    std::string State() const { return std::string(animator.GetCurrentStateInfo().name); }

    AnimatorStateMachine animator;
    // Parameters can be addressed by name or by this hash. The hash depends on the name alone, so
    // these ids also work on other animators built from the same controller.
    const int speechIndex = AnimatorStateMachine::StringToHash("speechIndex");
    const int choiceIndex = AnimatorStateMachine::StringToHash("choiceIndex");
    const int nextSpeech = AnimatorStateMachine::StringToHash("nextSpeech");
    const int reset = AnimatorStateMachine::StringToHash("reset");
};

// The state info must be usable before any Update. Length and loop come from the "Idle" clip, 2 s
// and looping, not from the state.
TEST_F(CharacterAnimator, BeforeTheFirstUpdateReportsTheDefaultStateAtTimeZero) {
    const engine::AnimatorStateInfo info = animator.GetCurrentStateInfo();
    EXPECT_EQ(info.name, "Idle");
    EXPECT_EQ(info.nameHash, AnimatorStateMachine::StringToHash("Idle"));
    EXPECT_EQ(info.normalizedTime, 0.0f);
    EXPECT_EQ(info.length, 2.0f);
    EXPECT_TRUE(info.loop);
}

// speechIndex keeps the value 1 throughout, so once Speech1 has returned to Idle, the used-up
// trigger is the only thing that stops it from starting again. The twenty further updates make 2
// s, twice the length of the Talk clip.
TEST_F(CharacterAnimator, TriggerIsConsumedByTheTransitionThatUsesIt) {
    animator.SetInteger(speechIndex, 1);
    animator.SetTrigger(nextSpeech);
    animator.Update(0.1);
    EXPECT_EQ(State(), "Speech1");
    EXPECT_FALSE(animator.IsTriggerSet(nextSpeech));
    // The Talk clip has no "loop" key, and a clip without one does not loop.
    EXPECT_FALSE(animator.GetCurrentStateInfo().loop);
    // Consumed: Speech1 plays to its end and returns to Idle, which stays there.
    for (int i = 0; i < 20; ++i)
        animator.Update(0.1);
    EXPECT_EQ(State(), "Idle");
}

// All three transitions out of Idle test nextSpeech together with an index. With both indices at 0
// none of them holds in full, and a transition that fails on its other condition must leave the
// trigger set.
TEST_F(CharacterAnimator, PendingTriggerWaitsUntilATransitionCanUseIt) {
    animator.SetTrigger(nextSpeech); // no index selects a state yet
    for (int i = 0; i < 5; ++i)
        animator.Update(0.1);
    EXPECT_EQ(State(), "Idle");
    EXPECT_TRUE(animator.IsTriggerSet(nextSpeech));
    // With index 2 the first transition still fails on "equals 1", and the second is taken in the
    // next update.
    animator.SetInteger(speechIndex, 2);
    animator.Update(0.1);
    EXPECT_EQ(State(), "Speech2");
    EXPECT_FALSE(animator.IsTriggerSet(nextSpeech));
}

// A trigger is a flag, not a counter. If the repeated set were counted, Idle would go back to
// Speech1 right after the first speech ended, about 11 updates in, and the second 1 s speech would
// still be playing after update 20.
TEST_F(CharacterAnimator, ClearingThenSettingAPendingTriggerCountsAsOneRequest) {
    animator.SetTrigger(nextSpeech);
    animator.ResetTrigger(nextSpeech);
    EXPECT_FALSE(animator.IsTriggerSet(nextSpeech));
    animator.SetTrigger(nextSpeech);
    animator.SetTrigger(nextSpeech);
    animator.SetInteger(speechIndex, 1);
    animator.Update(0.1);
    EXPECT_EQ(State(), "Speech1");
    for (int i = 0; i < 20; ++i)
        animator.Update(0.1);
    EXPECT_EQ(State(), "Idle"); // no second speech from the repeated set
}

TEST_F(CharacterAnimator, IntParametersSelectTheState) {
    struct Case {
        int speech, choice;
        const char* expected;
    };
    // Choice asks for an index greater than 0, so 1 and 2 both select it and -1 does not. Speech 3
    // matches no transition and stays in Idle.
    const Case cases[] = {{1, 0, "Speech1"}, {2, 0, "Speech2"}, {0, 1, "Choice"},
                          {0, 2, "Choice"},  {3, 0, "Idle"},    {0, -1, "Idle"}};
    for (const Case& c : cases) {
        // A new animator per case is needed because Choice has no transition of its own and would
        // hold the state for the following cases.
        AnimatorStateMachine a(ParseController(kCharacter));
        a.SetInteger("speechIndex", c.speech);
        a.SetInteger("choiceIndex", c.choice);
        a.SetTrigger("nextSpeech");
        a.Update(0.1);
        EXPECT_EQ(a.GetCurrentStateInfo().name, c.expected)
            << "speech " << c.speech << " choice " << c.choice;
        // Unlike a trigger, an int keeps its value when a transition has tested it.
        EXPECT_EQ(a.GetInteger("speechIndex"), c.speech);
    }
}

// The Talk clip is 1 s long, so normalised time equals seconds here. Steps of 0.25 are exact in
// binary, so the fourth step lands on exactly 1.0 and the count does not depend on rounding.
TEST_F(CharacterAnimator, ExitTimeLeavesWhenNormalisedTimeReachesIt) {
    animator.SetInteger(speechIndex, 1);
    animator.SetTrigger(nextSpeech);
    animator.Update(0.25); // enters Speech1 at time 0
    int updatesInSpeech = 0;
    // The limit of 100 ends the loop with a failed count if Speech1 is never left.
    while (State() == "Speech1" && updatesInSpeech < 100) {
        const float before = animator.GetCurrentStateInfo().normalizedTime;
        animator.Update(0.25);
        ++updatesInSpeech;
        if (State() == "Speech1") {
            // Still being in Speech1 after the step means that the time reached was below the exit
            // time.
            EXPECT_LT(before + 0.25f, 1.0f);
        }
    }
    EXPECT_EQ(updatesInSpeech, 4); // 0.25, 0.5, 0.75, then 1.0 reaches the exit time
    EXPECT_EQ(State(), "Idle");
    // The new state starts at 0 in the update that enters it. The 0.25 s step is not applied to
    // Idle as well.
    EXPECT_EQ(animator.GetCurrentStateInfo().normalizedTime, 0.0f);
}

TEST_F(CharacterAnimator, AnyStateResetReturnsFromEveryState) {
    const char* setups[] = {"Speech1", "Choice", "Idle"};
    for (const char* start : setups) {
        AnimatorStateMachine a(ParseController(kCharacter));
        // Each start state is reached the way the game would reach it, by an index and the
        // trigger. Idle needs neither, since it is the default.
        if (std::string(start) == "Speech1") a.SetInteger(speechIndex, 1);
        if (std::string(start) == "Choice") a.SetInteger(choiceIndex, 1);
        if (std::string(start) != "Idle") a.SetTrigger(nextSpeech);
        a.Update(0.1);
        // Moves the state 0.1 s on, well short of the exit time of Speech1, so the reset
        // interrupts it midway.
        a.Update(0.1);
        // Stops the test when the start state was not reached, as the reset check would then prove
        // nothing.
        ASSERT_EQ(a.GetCurrentStateInfo().name, start);
        a.SetTrigger(reset);
        a.Update(0.1);
        EXPECT_EQ(a.GetCurrentStateInfo().name, "Idle") << "from " << start;
        // From Idle the any-state reset does not restart Idle and leaves the trigger pending.
        EXPECT_EQ(a.IsTriggerSet(reset), std::string(start) == "Idle") << "from " << start;
    }
}

TEST_F(CharacterAnimator, UnknownOrMistypedParametersAreIgnoredAndLoggedOnce) {
    engine::Log::Capture capture;
    // A call of the wrong type changes nothing: the trigger is still unset further down. The
    // second call repeats the same mistake and must not add another line.
    animator.SetInteger("nextSpeech", 3); // a trigger, not an int
    animator.SetInteger("nextSpeech", 4);
    animator.SetTrigger("missing");
    EXPECT_EQ(animator.GetInteger("missing"), 0);
    EXPECT_FALSE(animator.IsTriggerSet(nextSpeech));
    // One line for the mistyped nextSpeech and one for "missing". Reading "missing" as an int
    // returns 0 and adds no third line.
    ASSERT_EQ(capture.Lines().size(), 2u);
    EXPECT_TRUE(capture.Contains("parameter 'nextSpeech' is a trigger, not an int"));
    // The line gives the hash of the name, so the expected number is computed rather than written
    // out.
    EXPECT_TRUE(capture.Contains("no trigger parameter with id " +
                                 std::to_string(AnimatorStateMachine::StringToHash("missing"))));
    EXPECT_TRUE(capture.Contains("test.controller.json"));
}

// Conditions of every kind, checked in asset order from "Start".
constexpr const char* kConditions = R"({
  "parameters": [
    {"name": "n", "type": "int"}, {"name": "f", "type": "float", "default": 0.25},
    {"name": "b", "type": "bool"}, {"name": "go", "type": "trigger"}
  ],
  "layers": [{"name": "Base", "defaultState": "Start", "states": [
    {"name": "Start", "transitions": [
      {"to": "Equals", "conditions": [{"parameter": "n", "mode": "equals", "value": 2}]},
      {"to": "Greater", "conditions": [{"parameter": "n", "mode": "greater", "value": 10}]},
      {"to": "Less", "conditions": [{"parameter": "n", "mode": "less", "value": -5}]},
      {"to": "FloatGreater", "conditions": [{"parameter": "f", "mode": "greater", "value": 0.5}]},
      {"to": "FloatLess", "conditions": [{"parameter": "f", "mode": "less", "value": -0.5}]},
      {"to": "BoolTrue", "conditions": [{"parameter": "b", "mode": "true"}]},
      {"to": "BoolFalse", "conditions": [{"parameter": "b", "mode": "false"}, {"parameter": "go", "mode": "set"}]},
      {"to": "NotEquals", "conditions": [{"parameter": "n", "mode": "notEquals", "value": 0}]}
    ]},
    {"name": "Equals"}, {"name": "Greater"}, {"name": "Less"}, {"name": "FloatGreater"}, {"name": "FloatLess"},
    {"name": "BoolTrue"}, {"name": "BoolFalse"}, {"name": "NotEquals"}
  ]}]
})";

// Each row sets all four parameters, runs one update and names the state that the first matching
// transition leads to. BoolFalse also asks for "go", because b is false by default and the
// transition would otherwise win in rows meant to stay in Start or reach NotEquals.
TEST(AnimatorConditions, EachModeSelectsItsState) {
    struct Case {
        int n;
        float f;
        bool b, go;
        const char* expected;
    };
    // Comparisons are strict. With n = 10, "equals 2", "greater 10" and "less -5" all fail, the
    // float and bool tests fail too, and the last transition, "notEquals 0", holds. In the same
    // way f = 0.5 is not greater than 0.5 and stays in Start.
    const Case cases[] = {
        {0, 0.25f, false, false, "Start"},        {2, 0.25f, false, false, "Equals"},
        {11, 0.25f, false, false, "Greater"},     {10, 0.25f, false, false, "NotEquals"},
        {-6, 0.25f, false, false, "Less"},        {-5, 0.25f, false, false, "NotEquals"},
        {0, 0.75f, false, false, "FloatGreater"}, {0, 0.5f, false, false, "Start"},
        {0, -0.75f, false, false, "FloatLess"},   {0, 0.25f, true, false, "BoolTrue"},
        {0, 0.25f, true, true, "BoolTrue"},       {0, 0.25f, false, true, "BoolFalse"},
        {2, 0.75f, true, true, "Equals"}, // asset order decides among several that hold
    };
    for (const Case& c : cases) {
        AnimatorStateMachine a(ParseController(kConditions));
        // Read before SetFloat below replaces it.
        EXPECT_FLOAT_EQ(a.GetFloat("f"), 0.25f); // the default
        a.SetInteger("n", c.n);
        a.SetFloat("f", c.f);
        a.SetBool("b", c.b);
        if (c.go) a.SetTrigger("go");
        a.Update(0.1);
        EXPECT_EQ(a.GetCurrentStateInfo().name, c.expected)
            << "n " << c.n << " f " << c.f << " b " << c.b << " go " << c.go;
        // A trigger is consumed only by the transition that was taken and tested it.
        EXPECT_EQ(a.IsTriggerSet("go"), c.go && std::string(c.expected) != "BoolFalse");
    }
}

// The trigger "t" drives both an any-state transition to C and A's own transition to B, so the
// state reached shows which was tried first. The two bools stay true once set: "stay" leads to C
// without canTransitionToSelf, "on" leads to D with it.
constexpr const char* kPriority = R"({
  "parameters": [{"name": "t", "type": "trigger"}, {"name": "stay", "type": "bool"}, {"name": "on", "type": "bool"}],
  "layers": [{"name": "Base", "defaultState": "A",
    "anyStateTransitions": [
      {"to": "C", "conditions": [{"parameter": "t", "mode": "set"}]},
      {"to": "C", "conditions": [{"parameter": "stay", "mode": "true"}]},
      {"to": "D", "canTransitionToSelf": true, "conditions": [{"parameter": "on", "mode": "true"}]}
    ],
    "states": [
      {"name": "A", "behaviours": [{"type": "Recording", "tag": "a"}],
       "transitions": [{"to": "B", "conditions": [{"parameter": "t", "mode": "set"}]}]},
      {"name": "B", "transitions": [{"to": "A", "exitTime": 0}]},
      {"name": "C", "behaviours": [{"type": "Recording", "tag": "c"}]},
      {"name": "D", "behaviours": [{"type": "Recording", "tag": "d"}]}
    ]}]
})";

// Had A's own transition been checked first, the state would be B. The trigger is gone afterwards
// because the transition to C consumed it.
TEST(AnimatorAnyState, AnyStateTransitionsComeBeforeTheStatesOwn) {
    AnimatorStateMachine a(ParseController(kPriority));
    a.SetTrigger("t");
    a.Update(0.1);
    EXPECT_EQ(a.GetCurrentStateInfo().name, "C");
    EXPECT_FALSE(a.IsTriggerSet("t"));
}

TEST(AnimatorAnyState, ReentersTheCurrentStateOnlyWhenAllowed) {
    struct Case {
        const char* parameter;
        const char* state;
        int expectedEnters; // over five updates with the condition held true
    };
    // "stay" enters C in the first update and is then skipped, since C is already current. "on"
    // enters D from A and re-enters it in each of the other four updates, which makes 5.
    const Case cases[] = {{"stay", "C", 1}, {"on", "D", 5}};
    for (const Case& c : cases) {
        std::vector<std::string> log;
        AnimatorStateMachine a(ParseController(kPriority, &log));
        a.SetBool(c.parameter, true);
        for (int i = 0; i < 5; ++i)
            a.Update(0.1);
        EXPECT_EQ(a.GetCurrentStateInfo().name, c.state);
        int enters = 0;
        // Adds 1 for each line that begins with "enter" and the state's name, so the entry into A
        // is not counted.
        for (const std::string& line : log)
            enters += line.rfind("enter " + std::string(c.state), 0) == 0;
        EXPECT_EQ(enters, c.expectedEnters) << c.parameter;
    }
}

TEST(AnimatorOrder, OneUpdateFollowsTheDocumentedOrder) {
    // Declared before the animator and the binding, which both log through a pointer to it, so
    // that it outlives them.
    std::vector<std::string> log;
    constexpr const char* json = R"({
      "parameters": [{"name": "t", "type": "trigger"}],
      "clips": [{"name": "Clip", "length": 1, "loop": true, "events": [{"time": 0, "function": "Start"}]}],
      "layers": [{"name": "Base", "defaultState": "A", "states": [
        {"name": "A", "clip": "Clip", "behaviours": [{"type": "Recording"}],
         "transitions": [{"to": "B", "conditions": [{"parameter": "t", "mode": "set"}]}]},
        {"name": "B", "clip": "Clip", "behaviours": [{"type": "Recording"}],
         "transitions": [{"to": "A", "exitTime": 0.5}]}
      ]}]
    })";
    AnimatorStateMachine a(ParseController(json, &log));
    // Clip events go into the same log as the behaviour calls, which makes their relative order
    // visible.
    RecordingBinding binding({}, &log);
    a.SetBinding(&binding);
    a.SetTrigger("t");
    a.Update(0.25);
    // The clip is 1 s long, so the numbers are seconds. A is entered and fires its event at 0,
    // advances by the whole 0.25, and only then is its transition tested. B starts at 0 and takes
    // none of that step. The state that was left gets an exit but no update, while the new one
    // gets its update at time 0.
    const std::vector<std::string> first = {"enter A 0", "event Start", "exit A 0.25",
                                            "enter B 0", "event Start", "update B 0"};
    EXPECT_EQ(log, first);
    log.clear();
    a.Update(0.25);
    a.Update(0.25); // B reaches its exit time 0.5: one transition per update, back to A
    // In the last step B reaches 0.5 and exits without an update line, and A begins again at 0
    // with its event.
    const std::vector<std::string> later = {"update B 0.25", "exit B 0.5", "enter A 0", "event Start",
                                            "update A 0"};
    EXPECT_EQ(log, later);
}

// A behaviour that calls back into Update must be turned away with a log line, leaving the running
// update unharmed.
TEST(AnimatorOrder, UpdateCalledFromABehaviourIsRefused) {
    engine::Log::SetEcho(false);
    class Reentrant : public engine::StateMachineBehaviour {
    public:
        void OnStateUpdate(AnimatorStateMachine& a, const engine::AnimatorStateInfo&,
                           engine::GameObject*) override {
            // Made on every call without a condition, so if the inner Update were carried out it
            // would reach this method again and recurse without end.
            a.Update(1.0);
        }
    };
    engine::StateMachineBehaviourRegistry registry;
    // The type exists only inside this test, so the controller is parsed with a local registry
    // instead of through ParseController.
    registry.Register<Reentrant>("Reentrant");
    auto controller = engine::AnimatorController::Parse(
        R"({"clips": [{"name": "C", "length": 4}],
            "layers": [{"name": "L", "defaultState": "S", "states": [{"name": "S", "clip": "C", "behaviours": [{"type": "Reentrant"}]}]}]})",
        "reentrant.json", registry);
    AnimatorStateMachine a(controller);
    engine::Log::Capture capture;
    a.Update(0.5);
    EXPECT_TRUE(capture.Contains("Update called from inside its own update"));
    // 0.5 s of a 4 s clip is 0.125. Adding the inner 1 s would give 0.375.
    EXPECT_FLOAT_EQ(a.GetCurrentStateInfo().normalizedTime, 0.125f); // only the outer 0.5 s
}

// The clip lasts 2 s, so one second at normal speed is 0.5 in normalised time. No clip events,
// parameters or transitions interfere with the timing.
constexpr const char* kSpeeds = R"({
  "clips": [{"name": "Pose", "length": 2, "loop": true}],
  "layers": [{"name": "Base", "defaultState": "Normal", "states": [
    {"name": "Normal", "clip": "Pose"}, {"name": "Fast", "clip": "Pose", "speed": 2}
  ]}]
})";

TEST(AnimatorSpeed, NormalisedTimeAfterFramesScalesWithSpeed) {
    struct Case {
        float speed;
        int frames;
        float expected; // frames / 60 x speed / 2 s
    };
    // 240 frames are 4 s, two rounds of the loop, and give 2.0: normalised time keeps counting and
    // does not wrap back to 0. A negative speed holds the time at 0, as speed 0 does, and does not
    // play backwards.
    const Case cases[] = {{1.0f, 60, 0.5f},    {0.01f, 60, 0.005f}, {1.0f, 240, 2.0f},
                          {0.01f, 240, 0.02f}, {0.0f, 60, 0.0f},    {-1.0f, 60, 0.0f}};
    for (const Case& c : cases) {
        AnimatorStateMachine a(ParseController(kSpeeds));
        a.speed = c.speed;
        for (int i = 0; i < c.frames; ++i)
            a.Update(1.0 / 60.0);
        // The tolerance absorbs the rounding that builds up over many steps of 1/60 s.
        EXPECT_NEAR(a.GetCurrentStateInfo().normalizedTime, c.expected, 1e-6)
            << "speed " << c.speed << " frames " << c.frames;
    }
}

// Speed applies to each step as it is taken. One second at 0.01 and one at 1.0 give 1.01 s, or
// 0.505 of the clip. Applying the final speed to the total time would give 1.0.
TEST(AnimatorSpeed, SlowThenNormalAddsBothSegments) {
    AnimatorStateMachine a(ParseController(kSpeeds));
    a.speed = 0.01f;
    for (int i = 0; i < 60; ++i)
        a.Update(1.0 / 60.0);
    a.speed = 1.0f;
    for (int i = 0; i < 60; ++i)
        a.Update(1.0 / 60.0);
    EXPECT_NEAR(a.GetCurrentStateInfo().normalizedTime, (0.01 + 1.0) / 2.0, 1e-6);
}

TEST(AnimatorSpeed, StateSpeedMultipliesPlaybackSpeed) {
    // Fast is not reachable by transition; check its multiplier through a controller defaulting to it.
    std::string json = kSpeeds;
    // The text replaced is 24 characters long, and the two trailing spaces give the new text the
    // same length. If the spacing in kSpeeds changes, find returns npos and replace throws.
    json.replace(json.find("\"defaultState\": \"Normal\""), 24, "\"defaultState\": \"Fast\"  ");
    AnimatorStateMachine a(ParseController(json));
    a.speed = 0.5f;
    for (int i = 0; i < 60; ++i)
        a.Update(1.0 / 60.0);
    // Reports the state's own multiplier, without the animator's 0.5 mixed in.
    EXPECT_EQ(a.GetCurrentStateInfo().speed, 2.0f);
    EXPECT_NEAR(a.GetCurrentStateInfo().normalizedTime, 0.5, 1e-6); // 1 s x 0.5 x 2 over 2 s
}

TEST(AnimatorHash, IsThirtyTwoBitFnv1a) {
    // Published FNV-1a test vectors.
    EXPECT_EQ(static_cast<unsigned>(AnimatorStateMachine::StringToHash("")), 0x811C9DC5u);
    // The hash is a signed int. This value has its top bit set and would be negative, so it is
    // cast to unsigned to compare it with the hex constant.
    EXPECT_EQ(static_cast<unsigned>(AnimatorStateMachine::StringToHash("a")), 0xE40C292Cu);
    EXPECT_EQ(static_cast<unsigned>(AnimatorStateMachine::StringToHash("foobar")), 0xBF9CF968u);
    // Evaluated while compiling, so this also requires StringToHash to stay usable in constant
    // expressions.
    static_assert(AnimatorStateMachine::StringToHash("speechIndex") !=
                  AnimatorStateMachine::StringToHash("choiceIndex"));
}

} // namespace
