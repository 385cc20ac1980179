// Clip values written through the binding: interpolation, loop wrap, clamping, steps, colour,
// layers, events and paths that resolve to nothing.
#include <gtest/gtest.h>

#include <cmath>

#include <algorithm>
#include <string>
#include <vector>

#include "AnimationTestRegistry.h"
#include "RecordingBinding.h"
#include "platform/animation/AnimatorStateMachine.h"
#include "platform/core/Log.h"

using engine::AnimatorStateMachine;

namespace {

// The looping clip has a peak at 1 s, a single-key curve, an on/off curve and a colour whose last
// key comes before the clip ends. The second clip does not loop and touches only the arm, so after
// the switch it shows what happens to values that are no longer animated.
constexpr const char* kArm = R"({
  "parameters": [{"name": "hold", "type": "trigger"}],
  "clips": [
    {"name": "Wave", "length": 2, "loop": true, "curves": [
      {"path": "Body/Arm", "property": "localPosition",
       "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [2, 4, -6]}, {"time": 2, "value": [0, 0, 0]}]},
      {"path": "Body/Arm", "property": "localRotation", "keys": [{"time": 0.5, "value": [0, 0, 90]}]},
      {"path": "Body", "property": "localScale", "keys": [{"time": 0, "value": [1, 1, 1]}, {"time": 2, "value": [3, 1, 1]}]},
      {"path": "Hat", "property": "active", "keys": [{"time": 0, "value": true}, {"time": 1.5, "value": false}]},
      {"path": "", "property": "color", "keys": [{"time": 0, "value": [1, 1, 1, 1]}, {"time": 1, "value": [0, 0.5, 1, 0]}]}
    ]},
    {"name": "Hold", "length": 1, "curves": [
      {"path": "Body/Arm", "property": "localPosition", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [10, 0, 0]}]}
    ]}
  ],
  "layers": [{"name": "Base", "defaultState": "Wave", "states": [
    {"name": "Wave", "clip": "Wave", "transitions": [{"to": "Hold", "conditions": [{"parameter": "hold", "mode": "set"}]}]},
    {"name": "Hold", "clip": "Hold"}
  ]}]
})";

class ClipValues : public ::testing::Test {
protected:
    // The four listed paths are the ones the recording binding can resolve. Attaching it here
    // means that the lookups are finished before a test body begins.
    ClipValues() : animator(ParseController(kArm)), binding({"", "Body", "Body/Arm", "Hat"}) {
        engine::Log::SetEcho(false);
        animator.SetBinding(&binding);
    }
    // Splits the time into equal updates, so a test can cross keys and loop ends in small steps.
    // Quarter-second steps are exact in binary and add up without rounding.
    void Play(double seconds, int steps) {
        for (int i = 0; i < steps; ++i)
            animator.Update(seconds / steps);
    }
    AnimatorStateMachine animator;
    RecordingBinding binding;
};

TEST_F(ClipValues, LoopingClipInterpolatesAndWraps) {
    struct Case {
        double time;
        float x, scaleX;
        bool hat;
        float alpha;
    };
    // At 5.75 s the clip is in its third loop at 1.75 s: x is a quarter of the way back from 0 to
    // 2, which is 0.5, and scale is 1 + 2 * 0.875 = 2.75. The hat went off at 1.5, and alpha holds
    // its last key, 0.
    const Case cases[] = {
        {0.5, 1.0f, 1.5f, true, 0.5f},    {1.0, 2.0f, 2.0f, true, 0.0f}, {1.5, 1.0f, 2.5f, false, 0.0f},
        {2.5, 1.0f, 1.5f, true, 0.5f}, // wrapped into the second loop: 0.5 s into the clip
        {4.0, 0.0f, 1.0f, true, 1.0f}, // exactly two loops: back to the start
        {5.75, 0.5f, 2.75f, false, 0.0f},
    };
    for (const Case& c : cases) {
        AnimatorStateMachine a(ParseController(kArm));
        RecordingBinding b({"", "Body", "Body/Arm", "Hat"});
        a.SetBinding(&b);
        // Adding 0.5 rounds to the nearest whole count before the cast cuts off the fraction, so
        // 5.75 s becomes 23 steps.
        const int steps = static_cast<int>(c.time * 4 + 0.5);
        for (int i = 0; i < steps; ++i)
            a.Update(0.25);
        const auto& arm = b.Get("Body/Arm");
        EXPECT_FLOAT_EQ(arm.position.x, c.x) << "t " << c.time;
        // The middle key is (2, 4, -6), so y is twice x and z is minus three times x at any time
        // in the clip.
        EXPECT_FLOAT_EQ(arm.position.y, 2.0f * c.x) << "t " << c.time;
        EXPECT_FLOAT_EQ(arm.position.z, -3.0f * c.x) << "t " << c.time;
        EXPECT_EQ(arm.rotation, glm::vec3(0, 0, 90)) << "a single key holds everywhere";
        EXPECT_FLOAT_EQ(b.Get("Body").scale.x, c.scaleX) << "t " << c.time;
        EXPECT_EQ(b.Get("Hat").active, c.hat) << "t " << c.time;
        EXPECT_FLOAT_EQ(b.Get("").color.a, c.alpha) << "t " << c.time;
    }
}

TEST_F(ClipValues, ColourInterpolatesEveryChannel) {
    Play(0.5, 2);
    // Half-way between the keys, red goes from 1 to 0.5 and green from 1 to 0.75, while blue is 1
    // in both keys and stays there.
    EXPECT_FLOAT_EQ(binding.Get("").color.r, 0.5f);
    EXPECT_FLOAT_EQ(binding.Get("").color.g, 0.75f);
    EXPECT_FLOAT_EQ(binding.Get("").color.b, 1.0f);
    EXPECT_FLOAT_EQ(binding.Get("").color.a, 0.5f);
}

TEST_F(ClipValues, NonLoopingClipClampsAtItsEnd) {
    // Stops after the key at 1.5 s that switches the hat off, so the last check can tell a kept
    // value from the default.
    Play(1.75, 7);
    ASSERT_FALSE(binding.Get("Hat").active);
    animator.SetTrigger("hold");
    // The update that takes the transition enters the new state at time 0 and does not spend its
    // 0.25 s there, hence x = 0.
    animator.Update(0.25); // into Hold at time 0
    EXPECT_FLOAT_EQ(binding.Get("Body/Arm").position.x, 0.0f);
    Play(0.5, 2);
    EXPECT_FLOAT_EQ(binding.Get("Body/Arm").position.x, 5.0f);
    Play(3.0, 12);
    EXPECT_FLOAT_EQ(binding.Get("Body/Arm").position.x, 10.0f);
    // The clip is 1 s long and has played for 0.5 + 3.0 s. The pose stays on its last key while
    // the reported time goes on counting.
    EXPECT_FLOAT_EQ(animator.GetCurrentStateInfo().normalizedTime, 3.5f); // not clamped
    // Hold animates only the arm: the hat keeps what Wave wrote last.
    EXPECT_FALSE(binding.Get("Hat").active);
}

TEST_F(ClipValues, PathsResolveOnceAndEveryUpdateWrites) {
    // The lookups were made when the fixture attached the binding, so the count is complete before
    // the first update.
    const int resolves = binding.resolveCalls;
    EXPECT_EQ(resolves, 4); // "", Body, Body/Arm, Hat: each once, though Body/Arm has three curves
    Play(1.0, 10);
    EXPECT_EQ(binding.resolveCalls, resolves);
    // Ten updates give ten writes although the hat's value does not change in this time: values
    // are written each frame, not just when they differ.
    EXPECT_EQ(binding.Get("Hat").writes, 10);
    EXPECT_EQ(binding.Get("Body/Arm").writes, 20); // position and rotation
}

TEST(ClipBinding, UnresolvablePathsAreSkippedAndReportedOnce) {
    engine::Log::SetEcho(false);
    // Must exist before SetBinding, since paths may be reported as soon as the binding is
    // attached.
    engine::Log::Capture capture;
    AnimatorStateMachine a(ParseController(kArm));
    RecordingBinding b({"Body"}); // no arm, no hat, no root
    a.SetBinding(&b);
    for (int i = 0; i < 30; ++i)
        a.Update(0.1);
    EXPECT_FLOAT_EQ(b.Get("Body").scale.x, 1.0f + 1.0f * 1.0f); // 3 s: 1 s into the second loop
    const auto count = [&](const std::string& fragment) {
        return std::count_if(capture.Lines().begin(), capture.Lines().end(),
                             [&](const std::string& l) { return l.find(fragment) != std::string::npos; });
    };
    EXPECT_EQ(count("no object at path 'Body/Arm'"), 1);
    EXPECT_EQ(count("no object at path 'Hat'"), 1);
    EXPECT_EQ(count("no object at path ''"), 1);
    // Thirty updates and three missing paths give three lines. Body/Arm is used by three curves
    // and is still reported once, so a bad path cannot flood the log.
    EXPECT_EQ(capture.Lines().size(), 3u);
    EXPECT_TRUE(capture.Contains("test.controller.json"));
}

TEST(ClipBinding, LaterLayersOverrideEarlierOnes) {
    constexpr const char* json = R"({
      "clips": [
        {"name": "Low", "length": 1, "curves": [
          {"path": "A", "property": "localPosition", "keys": [{"time": 0, "value": [1, 1, 1]}]},
          {"path": "B", "property": "localPosition", "keys": [{"time": 0, "value": [1, 1, 1]}]}]},
        {"name": "High", "length": 1, "curves": [
          {"path": "A", "property": "localPosition", "keys": [{"time": 0, "value": [7, 7, 7]}]}]}
      ],
      "layers": [
        {"name": "Base", "defaultState": "S", "states": [{"name": "S", "clip": "Low"}]},
        {"name": "Upper", "defaultState": "S", "states": [{"name": "S", "clip": "High"}]}
      ]
    })";
    AnimatorStateMachine a(ParseController(json));
    RecordingBinding b({"A", "B"});
    a.SetBinding(&b);
    a.Update(0.1);
    // Both layers write A, and the later one has the last word. B is animated by the first layer
    // alone, so the second must leave it at 1 and not reset it.
    EXPECT_EQ(b.Get("A").position, glm::vec3(7.0f));
    EXPECT_EQ(b.Get("B").position, glm::vec3(1.0f));
    EXPECT_EQ(a.LayerCount(), 2);
    EXPECT_EQ(a.GetCurrentStateInfo(1).name, "S");
}

// The events are listed out of time order on purpose, so the firing order has to come from their
// times and not from their place in the list.
constexpr const char* kSteps = R"({
  "clips": [{"name": "Walk", "length": 1, "loop": true,
             "events": [{"time": 0.5, "function": "Step"}, {"time": 0, "function": "Start"}]}],
  "layers": [{"name": "Base", "defaultState": "Walk", "states": [{"name": "Walk", "clip": "Walk"}]}]
})";

TEST(ClipEvents, FireWhenTheirTimeIsPassedInEveryLoop) {
    AnimatorStateMachine a(ParseController(kSteps));
    RecordingBinding b({});
    a.SetBinding(&b);
    for (int i = 0; i < 8; ++i)
        a.Update(0.25); // 0 to 2 s
    // Start fires on entry and at 1 s and 2 s, Step at 0.5 s and 1.5 s. The last update ends
    // exactly on 2 s, and an event on that edge already counts as passed.
    const std::vector<std::string> expected = {"Start", "Step", "Start", "Step", "Start"};
    EXPECT_EQ(b.events, expected);
}

TEST(ClipEvents, PassTheirArgument) {
    AnimatorStateMachine a(ParseController(R"({
      "clips": [{"name": "Face", "length": 1, "events": [
          {"time": 0.1, "function": "SwitchFace", "arg": true}, {"time": 0.2, "function": "SetAnimatorSpeed", "arg": 0.5},
          {"time": 0.3, "function": "Pick", "arg": 2}, {"time": 0.4, "function": "Say", "arg": "hi"},
          {"time": 0.5, "function": "Step"}]}],
      "layers": [{"name": "Base", "defaultState": "Face", "states": [{"name": "Face", "clip": "Face"}]}]})"));
    RecordingBinding b({});
    a.SetBinding(&b);
    for (int i = 0; i < 6; ++i)
        a.Update(0.1);
    // The kind of value in the JSON decides the kind of argument: 0.5 arrives as a float, 2 as an
    // integer, and an event without arg passes nothing.
    const std::vector<std::string> expected = {"SwitchFace(true)", "SetAnimatorSpeed(0.500000f)", "Pick(2)",
                                               "Say(\"hi\")", "Step"};
    EXPECT_EQ(b.events, expected);
}

TEST(ClipEvents, ALongStallFiresEachEventOnce) {
    AnimatorStateMachine a(ParseController(kSteps));
    RecordingBinding b({});
    a.SetBinding(&b);
    a.Update(0.1);
    // Drops the Start fired on entry, so the list holds just what the long update causes.
    b.events.clear();
    // The clip runs from 0.1 s to 7.4 s and passes each event seven times. One update still fires
    // each event once, so a stall does not end in a burst of calls. The names are sorted because
    // their order is not part of the rule.
    a.Update(7.3);
    std::vector<std::string> fired = b.events;
    std::sort(fired.begin(), fired.end());
    EXPECT_EQ(fired, (std::vector<std::string>{"Start", "Step"}));
}

TEST(ClipEvents, AtAnySpeedEachUpdateOfAWholeLoopOrMoreFiresEachEventOnce) {
    // An animation event may set the speed to anything a float holds; a frame then covers many loops.
    for (const float speed : {1e3f, 1e16f, 1e30f, 3.4e38f}) {
        SCOPED_TRACE(speed);
        AnimatorStateMachine a(ParseController(kSteps));
        RecordingBinding b({});
        a.SetBinding(&b);
        a.speed = speed;
        a.Update(1.0 / 60.0); // enters the state (Start at time 0) and plays on
        for (int i = 0; i < 4; ++i) {
            b.events.clear();
            a.Update(1.0 / 60.0);
            std::vector<std::string> fired = b.events;
            std::sort(fired.begin(), fired.end());
            EXPECT_EQ(fired, (std::vector<std::string>{"Start", "Step"})) << "update " << i;
        }
        // Five updates at the top speed add up to about 2.8e37 s, which a float can still hold, so
        // the reported time must be finite and positive.
        const float t = a.GetCurrentStateInfo().normalizedTime;
        EXPECT_TRUE(std::isfinite(t) && t > 0.0f) << t;
    }
}

} // namespace
