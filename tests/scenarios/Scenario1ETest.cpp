// Scenario 1E, the teacher at the chalkboard: the opening and both endings, step by step and in time.
#include "ScenarioHarness.h"

#include "platform/core/GameObject.h"
#include "platform/graphics/scene/Material.h"
#include "platform/graphics/scene/ShapeRenderer.h"
#include "platform/graphics/scene/Texture.h"

namespace scenarios_test {
namespace {

// Eight groups here, 0 to 7: ChalkboardCam comes on with the end of the dialogue, and the drawing
// opens as a group of its own a second later, so the ending starts at group 8.
std::vector<Expected> Opening() {
    return {
        {Later(), "ScenarioCam on"},
        {SameFrame(), "DrawCam off"},
        {SameFrame(), "TeacherGroup at TeacherStart"},
        {Later(), "loading view off"},
        {SameFrame(), "level starts"},
        {Later(), "cover opaque"},
        {SameFrame(), "Teacher speech 1"},
        {SameFrame(), "Teacher speed 0.01"},
        {After(0.5f), "cover clear"},
        {AfterFrames(1), "Teacher speed 1"},
        {SameFrame(), "dialogue 0 line 0"},
        {Later(), "Teacher released"},
        {AfterFrames(1), "dialogue over"},
        {SameFrame(), "ChalkboardCam on"},
        // A fixed second, not endingCamDelay (set to 1.5 here).
        {After(1.0f), "drawing opens (choices)"},
        {SameFrame(), "DrawCam on"},
    };
}

// The two endings share their timing and differ in two steps: GoodChoice with 1 gives "Chalkboard
// shows Dialogue/Sprites/GoodChoice" and "Teacher choice 1". The picture must be the texture's
// name, since Record prints mainTexture->name.
std::vector<Expected> Ending(const std::string& picture, int choiceIndex) {
    return {
        {Later(), "DrawCam off"},
        {Later(), "drawing closed"},
        {AfterFrames(1), "Chalkboard shows " + picture},
        {SameFrame(), "Sparkle played"},
        {After(0.5f), "EndingCam on"},
        {After(1.5f), "Teacher choice " + std::to_string(choiceIndex)},
        {After(0.5f), "Angry played"},
        {SameFrame(), "dialogue 5 line 0"},
        {Later(), "Teacher released"},
        {HandOverAfterRelease(), "next scenario"},
        {SameFrame(), "loading view on"},
    };
}

class Scenario1ETest : public ScenarioHarness, public ::testing::WithParamInterface<EndingCase> {};

// PlayChoice is not used because it takes no script values and runs on until the loading view has
// gone; this body must stop while the chalkboard can still be found.
TEST_P(Scenario1ETest, OpeningAndEndingStepByStep) {
    // 1.5 differs from the fixed second before the drawing opens, so mixing up the two delays
    // would show as a wrong gap.
    LaunchLevel("Test_1E", {{"endingCamDelay", 1.5}});
    ASSERT_TRUE(RunUntilDrawingOpen()) << Describe(seen);
    DrawAndSubmit(GetParam().drawing);
    ASSERT_TRUE(RunUntilSeen("next scenario", 1800)) << Describe(seen);
    EXPECT_EQ(Compare(seen, Concat(Opening(), GetParam().ending)), "");
    // The picture goes on the board's own material; the shared chalk material is untouched.
    auto* board = Find("Chalkboard")->GetComponent<engine::ShapeRenderer>();
    ASSERT_TRUE(board->sharedMaterial());
    // A texture set here would show on every renderer that uses the same material.
    EXPECT_FALSE(board->sharedMaterial()->mainTexture);
    ASSERT_TRUE(board->hasMaterialInstance());
}

INSTANTIATE_TEST_SUITE_P(
    Choices, Scenario1ETest,
    ::testing::Values(EndingCase{"FirstPicture", "Check", Ending("Dialogue/Sprites/GoodChoice", 1)},
                      EndingCase{"SecondPicture", "Cross", Ending("Dialogue/Sprites/BadChoice", 2)}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace scenarios_test
