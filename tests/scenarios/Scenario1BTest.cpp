// Scenario 1B, the dog: the opening and both endings, step by step and in time.
#include "ScenarioHarness.h"

namespace scenarios_test {
namespace {

// Ends with the drawing phase open, where either ending is appended. "DogCam on" is due 1.0 s, or
// 60 frames, after the line; this order holds only while the dog's speech lasts longer than that.
std::vector<Expected> Opening() {
    return {
        {Later(), "ScenarioCam on"},
        {SameFrame(), "DrawCam off"},
        {SameFrame(), "Dog at DogStart"},
        {Later(), "loading view off"},
        {SameFrame(), "level starts"},
        {Later(), "cover opaque"},
        {SameFrame(), "Dog speech 1"},
        {SameFrame(), "Dog speed 0.01"},
        {After(0.5f), "cover clear"},
        {AfterFrames(1), "Dog speed 1"},
        {SameFrame(), "dialogue 0 line 0"},
        {After(1.0f), "DogCam on"},
        {Later(), "Dog released"},
        {AfterFrames(1), "dialogue over"},
        {SameFrame(), "drawing opens (choices)"},
        {SameFrame(), "DrawCam on"},
    };
}

// Serves TEST_P and TEST_F alike. The TEST_F below runs once, not once per ending, and must not
// call GetParam(), which has a value only in a TEST_P.
class Scenario1BTest : public ScenarioHarness, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(Scenario1BTest, OpeningAndEndingStepByStep) {
    PlayChoice("Test_1B", GetParam().drawing);
    EXPECT_EQ(Compare(seen, Concat(Opening(), GetParam().ending)), "");
}

// The dog reacts at different points. With the leash it is on arrival, in the frame the tweener
// goes off; with the meat it is while the item is still on its way, 0.5 + 1.0 = 1.5 s (90 frames)
// after it is shown.
INSTANTIATE_TEST_SUITE_P(
    Choices, Scenario1BTest,
    ::testing::Values(
        EndingCase{
            "Leash",
            "Check",
            {
                {Later(), "DrawCam off"},
                {SameFrame(), "Item made hidden"},
                {Later(), "drawing closed"},
                {AfterFrames(1), "Item under LeashTweener keeping local"},
                {SameFrame(), "Item scale 1"},
                {SameFrame(), "Item shown"},
                {SameFrame(), "Sparkle played"},
                {After(0.5f), "LeashTweener tweener on"},
                // Arrival is seen in the frame the tweener reports it (its update runs before routines).
                {Later(), "LeashTweener tweener off"},
                {SameFrame(), "Item under LeashEnd keeping local"},
                {SameFrame(), "Dog choice 1"},
                {After(1.0f), "Item under LeashEnd2 keeping local"},
                {Later(), "Dog released"},
                {HandOverAfterRelease(), "next scenario"},
                {SameFrame(), "loading view on"},
            }},
        EndingCase{"Meat",
                   "Cross",
                   {
                       {Later(), "DrawCam off"},
                       {SameFrame(), "Item made hidden"},
                       {Later(), "drawing closed"},
                       {AfterFrames(1), "Item under MeatTweener keeping local"},
                       {SameFrame(), "Item scale 1"},
                       {SameFrame(), "Item shown"},
                       {SameFrame(), "Sparkle played"},
                       {After(0.5f), "MeatTweener tweener on"},
                       {After(1.0f), "Dog choice 2"},
                       {Later(), "Item under MeatEnd keeping world"},
                       {SameFrame(), "Heart played"},
                       {Later(), "Dog released"},
                       {HandOverAfterRelease(), "next scenario"},
                       {SameFrame(), "loading view on"},
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

// The dog's speech can release its wait before barkDelay has passed: the cut to the dog still waits
// the full delay, then goes on at once.
TEST_F(Scenario1BTest, ASpeechShorterThanTheBarkDelayStillWaitsTheWholeDelay) {
    // 2.5 s instead of the 1.0 s seen in Opening() makes the delay outlast the speech.
    LaunchLevel("Test_1B", {{"barkDelay", 2.5}});
    // Stops here if the phase never opens, since the list below ends with its opening steps. No
    // drawing is made.
    ASSERT_TRUE(RunUntilDrawingOpen()) << Describe(seen);
    // The list picks up at "Dog speed 1", past the start-up steps. With the release already behind
    // it, "dialogue over" falls in the very frame of "DogCam on", where Opening() has it one frame
    // after the release.
    EXPECT_EQ(Compare(seen, {{Later(), "Dog speed 1"},
                             {SameFrame(), "dialogue 0 line 0"},
                             {Later(), "Dog released"},
                             {Later(), "DogCam on"},
                             {SameFrame(), "dialogue over"},
                             {SameFrame(), "drawing opens (choices)"},
                             {SameFrame(), "DrawCam on"}}),
              "");
    // Later() sets no length and "Dog released" lies in between, so the delay is measured
    // directly: 2.5 s at 60 frames a second is 150 frames.
    EXPECT_EQ(FrameOf("DogCam on") - FrameOf("dialogue 0 line 0"), 150);
}

} // namespace
} // namespace scenarios_test
