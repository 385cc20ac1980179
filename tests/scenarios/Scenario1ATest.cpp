// Scenario 1A, the mother at the door: the opening and both endings, step by step and in time.
#include "ScenarioHarness.h"

namespace scenarios_test {
namespace {

// Start-up, the level start and the opening up to the open drawing phase (the mother's speech takes
// 1.8 s of her stand-in animation, longer than the door's two delays).
std::vector<Expected> Opening() {
    return {
        {Later(), "ScenarioCam on"},
        {SameFrame(), "DrawCam off"},
        {SameFrame(), "Mom at MomStart"},
        {Later(), "loading view off"},
        {SameFrame(), "level starts"},
        // The level's start fades the cover in; the opening then holds the mother's first speech.
        {Later(), "cover opaque"},
        {SameFrame(), "Mom speech 1"},
        {SameFrame(), "Mom speed 0.01"},
        {After(0.5f), "cover clear"},
        {AfterFrames(1), "Mom speed 1"},
        {SameFrame(), "dialogue 0 line 0"},
        {SameFrame(), "Door tweener on"},
        {SameFrame(), "ScenarioCam2 on"},
        {After(0.5f), "Smoke played"},
        {After(0.5f), "Mom tweener on"},
        {Later(), "Mom released"},
        {AfterFrames(1), "dialogue over"},
        {SameFrame(), "drawing opens (choices)"},
        {SameFrame(), "DrawCam on"},
        {SameFrame(), "ScenarioCam2 off"},
    };
}

// WithParamInterface adds GetParam() to the harness, so one test body serves both endings, each on
// a fresh fixture object.
class Scenario1ATest : public ScenarioHarness, public ::testing::WithParamInterface<EndingCase> {};

// The opening is checked again with each ending, so a change to the shared steps fails both cases.
TEST_P(Scenario1ATest, OpeningAndEndingStepByStep) {
    // The drawing decides the branch: "Check" must lead to "Mom choice 1", "Cross" to "Mom choice
    // 2". The play has to run past the hand-over, as both endings finish with "loading view on".
    PlayChoice("Test_1A", GetParam().drawing);
    // An empty string means the run matched; any other text is printed by EXPECT_EQ. Once joined,
    // the ending's "DrawCam off" is timed from the opening's last entry, "ScenarioCam2 off", and
    // is Later() because the drawing itself takes place between them.
    EXPECT_EQ(Compare(seen, Concat(Opening(), GetParam().ending)), "");
}

// In both endings the item is made hidden and shown only once it has its new parent and a scale of
// 1. The tape holds the mother's reaction at speed 0.01 until it arrives. The cash shows 0.3 s
// after it is placed, and the hearts follow at 0.3 + 0.5 = 0.8 s, 48 frames. Each case's name
// becomes part of the test name, so it must be unique here and contain no spaces.
INSTANTIATE_TEST_SUITE_P(Choices, Scenario1ATest,
                         ::testing::Values(EndingCase{"TapeToTheMother",
                                                      "Check",
                                                      {
                                                          {Later(), "DrawCam off"},
                                                          {SameFrame(), "TapeCam on"},
                                                          {SameFrame(), "Item made hidden"},
                                                          {Later(), "drawing closed"},
                                                          {AfterFrames(1),
                                                           "Item under TapeTweener keeping local"},
                                                          {SameFrame(), "Item scale 1"},
                                                          {SameFrame(), "Item shown"},
                                                          {SameFrame(), "TapeTweener tweener on"},
                                                          {SameFrame(), "Mom choice 1"},
                                                          {SameFrame(), "Mom speed 0.01"},
                                                          {SameFrame(), "Sparkle played"},
                                                          // The tape travels longer than the sparkle wait; on
                                                          // arrival the reaction runs at speed.
                                                          {Later(), "Item under TapeEnd keeping local"},
                                                          {SameFrame(), "Mom speed 1"},
                                                          {SameFrame(), "Angry played"},
                                                          {Later(), "Mom released"},
                                                          {HandOverAfterRelease(), "next scenario"},
                                                          {SameFrame(), "loading view on"},
                                                      }},
                                           EndingCase{"CashWithHearts",
                                                      "Cross",
                                                      {
                                                          {Later(), "DrawCam off"},
                                                          {SameFrame(), "ScenarioCam2 on"},
                                                          {SameFrame(), "Item made hidden"},
                                                          {Later(), "drawing closed"},
                                                          {AfterFrames(1), "Mom choice 2"},
                                                          {SameFrame(), "Item under Cash keeping local"},
                                                          {SameFrame(), "Item scale 1"},
                                                          {After(0.3f), "Item shown"},
                                                          {SameFrame(), "Sparkle played"},
                                                          {After(0.5f), "Heart played"},
                                                          {Later(), "Mom released"},
                                                          {HandOverAfterRelease(), "next scenario"},
                                                          {SameFrame(), "loading view on"},
                                                      }}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace scenarios_test
