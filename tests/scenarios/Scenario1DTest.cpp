// Scenario 1D, the girlfriend and the bystanders: the opening and both endings, step by step and in time.
#include "ScenarioHarness.h"

namespace scenarios_test {
namespace {

// Seven groups, 0 to 6, so the ending starts at group 7 in a failure message. The speed drop to
// 0.01 shares the frame of the first speech, and normal speed returns with the first dialogue line
// one frame after the cover is clear; a slip of one frame in either fails the comparison.
std::vector<Expected> Opening() {
    return {
        {Later(), "ScenarioCam on"},         {SameFrame(), "DrawCam off"},
        {SameFrame(), "GfGroup at GfStart"}, {Later(), "loading view off"},
        {SameFrame(), "level starts"},       {Later(), "cover opaque"},
        {SameFrame(), "Gf speech 1"},        {SameFrame(), "Gf speed 0.01"},
        {After(0.5f), "cover clear"},        {AfterFrames(1), "Gf speed 1"},
        {SameFrame(), "dialogue 0 line 0"},  {Later(), "Gf released"},
        {AfterFrames(1), "dialogue over"},   {SameFrame(), "drawing opens (choices)"},
        {SameFrame(), "DrawCam on"},
    };
}

// GetParam supplies one EndingCase per run; its drawing field picks the input script and its
// ending field the steps expected after the opening.
class Scenario1DTest : public ScenarioHarness, public ::testing::WithParamInterface<EndingCase> {};

// PlayChoice returns once the loading view has gone again, so the record may run past the last
// expected step; Compare ignores that tail.
TEST_P(Scenario1DTest, OpeningAndEndingStepByStep) {
    PlayChoice("Test_1D", GetParam().drawing);
    EXPECT_EQ(Compare(seen, Concat(Opening(), GetParam().ending)), "");
}

// The suffix of an "under" step says which placement survived the change of parent. In the Flower
// case the arrival, the hearts, both turns and both reactions make one group of six steps, number
// 11, so a bystander starting a frame late is reported there. In the Underwear case group 11 has
// five steps and Angry follows as its own group. The hand-over gap is counted from the release,
// the group before it.
INSTANTIATE_TEST_SUITE_P(
    Choices, Scenario1DTest,
    ::testing::Values(
        EndingCase{"Flower",
                   "Check",
                   {
                       {Later(), "DrawCam off"},
                       {SameFrame(), "Item made hidden"},
                       {Later(), "drawing closed"},
                       {AfterFrames(1), "Item under FlowerTweener keeping local"},
                       {SameFrame(), "Item scale 1"},
                       {SameFrame(), "Item shown"},
                       {SameFrame(), "Sparkle played"},
                       {After(0.5f), "FlowerTweener tweener on"},
                       {SameFrame(), "Gf choice 1"},
                       // The flower keeps its world placement; hearts at once.
                       {Later(), "Item under FlowerEnd keeping world"},
                       {SameFrame(), "Heart played"},
                       {SameFrame(), "BystanderA turns"},
                       {SameFrame(), "BystanderB turns"},
                       {SameFrame(), "BystanderA reacts"},
                       {SameFrame(), "BystanderB reacts"},
                       {Later(), "Gf released"},
                       {HandOverAfterRelease(), "next scenario"},
                       {SameFrame(), "loading view on"},
                   }},
        EndingCase{"Underwear",
                   "Cross",
                   {
                       {Later(), "DrawCam off"},
                       {SameFrame(), "Item made hidden"},
                       {Later(), "drawing closed"},
                       {AfterFrames(1), "Item under UnderwearTweener keeping local"},
                       {SameFrame(), "Item scale 1"},
                       {SameFrame(), "Item shown"},
                       {SameFrame(), "Sparkle played"},
                       {After(0.5f), "UnderwearTweener tweener on"},
                       {SameFrame(), "Gf choice 2"},
                       // The underwear snaps into its local placement; the angry effect after a fixed 0.5 s.
                       {Later(), "Item under UnderwearEnd keeping local"},
                       {SameFrame(), "BystanderA turns"},
                       {SameFrame(), "BystanderB turns"},
                       {SameFrame(), "BystanderA reacts"},
                       {SameFrame(), "BystanderB reacts"},
                       {After(0.5f), "Angry played"},
                       {Later(), "Gf released"},
                       {HandOverAfterRelease(), "next scenario"},
                       {SameFrame(), "loading view on"},
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace scenarios_test
