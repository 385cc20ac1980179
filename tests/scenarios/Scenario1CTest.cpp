// Scenario 1C, the bully and the bystanders: the opening and both endings, step by step and in time.
#include "ScenarioHarness.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace scenarios_test {
namespace {

// Compare turns this list into one group per frame: a SameFrame step joins the group before it,
// the other markers open a new one. The sixteen steps make seven groups, numbered 0 to 6 in a
// failure message, so the ending starts at group 7. Order within a group is free, but a group must
// hold exactly the steps Record noted in that frame.
std::vector<Expected> Opening() {
    return {
        {Later(), "ScenarioCam on"},
        {SameFrame(), "DrawCam off"},
        {SameFrame(), "BullyGroup at BullyStart"},
        {Later(), "loading view off"},
        {SameFrame(), "level starts"},
        {Later(), "cover opaque"},
        {SameFrame(), "Bully speech 1"},
        {SameFrame(), "Bully speed 0.01"},
        {After(0.5f), "cover clear"},
        {AfterFrames(1), "ScenarioCam2 on"},
        {SameFrame(), "Bully speed 1"},
        {SameFrame(), "dialogue 0 line 0"},
        {Later(), "Bully released"},
        {AfterFrames(1), "dialogue over"},
        {SameFrame(), "drawing opens (choices)"},
        {SameFrame(), "DrawCam on"},
    };
}

// The suite mixes tests with and without a parameter. GetParam may be called only from the TEST_P
// body; a TEST_F body has no parameter and GoogleTest aborts the call.
class Scenario1CTest : public ScenarioHarness, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(Scenario1CTest, OpeningAndEndingStepByStep) {
    PlayChoice("Test_1C", GetParam().drawing);
    // Both lists are checked as one timeline, so the ending's first gap counts from the frame in
    // which drawing opened. Frames recorded after the last expected one are not compared.
    EXPECT_EQ(Compare(seen, Concat(Opening(), GetParam().ending)), "");
}

// The bully reacts at different moments: choice 1 comes as the item arrives under HammerEnd,
// choice 2 already as RopeTweener starts, one group before the arrival. In the rope case 17 frames
// to rest and then 1 + 30 put Angry 48 frames after the blend shape comes on. The case name
// becomes part of the test name, so it must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Choices, Scenario1CTest,
    ::testing::Values(EndingCase{"Hammer",
                                 "Check",
                                 {
                                     {Later(), "DrawCam off"},
                                     {SameFrame(), "Item made hidden"},
                                     {Later(), "drawing closed"},
                                     {AfterFrames(1), "Item under HammerTweener keeping local"},
                                     {SameFrame(), "Item scale 1"},
                                     {SameFrame(), "Item shown"},
                                     {SameFrame(), "Sparkle played"},
                                     {After(0.5f), "HammerTweener tweener on"},
                                     {Later(), "Item under HammerEnd keeping world"},
                                     {SameFrame(), "Bully choice 1"},
                                     {After(0.5f), "Item swings"},
                                     {After(1.0f), "BystanderA turns"},
                                     {SameFrame(), "BystanderB turns"},
                                     {Later(), "Bully released"},
                                     {AfterFrames(1), "BystanderA laughs"},
                                     {SameFrame(), "BystanderB laughs"},
                                     {After(2.5f), "next scenario"},
                                     {SameFrame(), "loading view on"},
                                 }},
                      EndingCase{"Rope",
                                 "Cross",
                                 {
                                     {Later(), "DrawCam off"},
                                     {SameFrame(), "Item made hidden"},
                                     {Later(), "drawing closed"},
                                     {AfterFrames(1), "Item under RopeTweener keeping local"},
                                     {SameFrame(), "Item scale 1"},
                                     {SameFrame(), "Item shown"},
                                     {SameFrame(), "RopeSparkle played"},
                                     {After(0.5f), "RopeTweener tweener on"},
                                     {SameFrame(), "Bully choice 2"},
                                     {Later(), "Item under RopeEnd keeping world"},
                                     {SameFrame(), "Item blend shape on"},
                                     // The snap: from fully applied to rest in ropeSnapDuration (the tween
                                     // takes its first step in the frame it starts), then a fixed 0.5 s
                                     // from the frame after; he fumes as the crowd turns to him.
                                     {AfterFrames(17), "Item blend shape at rest"},
                                     {AfterFrames(1 + 30), "Angry played"},
                                     {SameFrame(), "BystanderA turns"},
                                     {SameFrame(), "BystanderB turns"},
                                     {Later(), "Bully released"},
                                     {AfterFrames(1), "Bully tweener on"},
                                     {SameFrame(), "BystanderA laughs"},
                                     {SameFrame(), "BystanderB laughs"},
                                     {After(2.5f), "next scenario"},
                                     {SameFrame(), "loading view on"},
                                 }}),
    [](const auto& info) { return std::string(info.param.name); });

// The bystanders turn about the vertical axis towards the knock-out point after the hammer's swing.
TEST_F(Scenario1CTest, BystandersFaceTheKnockOutPoint) {
    LaunchLevel("Test_1C");
    ASSERT_TRUE(RunUntilDrawingOpen());
    DrawAndSubmit("Check");
    // A turn is noted in the frame it begins, too early to measure the facing. The laugh comes
    // after the turn and the release in the expected ending, and both bystanders share its frame.
    ASSERT_TRUE(RunUntilSeen("BystanderA laughs")) << Describe(seen);
    for (const char* name : {"BystanderA", "BystanderB"}) {
        ASSERT_TRUE(Find(name));
        engine::Transform* t = Find(name)->transform();
        const glm::vec3 ko = Find("KOPoint")->transform()->position();
        glm::vec3 toward = ko - t->position();
        // Only the heading counts. With a point 3 units away and 1 unit lower, a correct level
        // facing would score 3 / sqrt(10), about 0.949, and fail without this line.
        toward.y = 0;
        // Both vectors are normalized, so the dot product is the cosine of the angle between them;
        // 0.999 allows about 2.6 degrees.
        EXPECT_GT(glm::dot(glm::normalize(t->forward()), glm::normalize(toward)), 0.999f) << name;
    }
}

} // namespace
} // namespace scenarios_test
