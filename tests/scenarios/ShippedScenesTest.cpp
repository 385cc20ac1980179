// The shipped scenes of level one, each played through the level manager with its own room, cast and
// the level's dialogue, the player drawing through the draw panel as a person would (a little smaller or
// larger than the templates, away from the middle).
#include "ScenarioHarness.h"

#include "dialogue/DialogueManager.h"
#include "gestures/GestureManager.h"

namespace scenarios_test {
namespace {

class ShippedScene : public ScenarioHarness {
protected:
    // Plays on, tapping the dialogue on whenever a line waits for the player, until `done`.
    template <class F> bool PlayUntil(F done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            if (i % 45 == 44 && DialogueManager::Instance && DialogueManager::Instance->IsShowingDialogue() &&
                Find("NextButton"))
                TapNext();
            else
                Frame();
        }
        return done();
    }
    // The opening, until the drawing phase accepts input.
    bool PlayOpening() {
        return PlayUntil(
            [] {
                return GestureManager::Instance && GestureManager::Instance->IsDrawing() &&
                       GestureManager::Instance->InputHandler()->canInput;
            },
            3600);
    }
    bool PlayEnding() { return PlayUntil([&] { return FrameOf("next scenario") >= 0; }, 2400); }
    // The steps were seen in this order (a step names a record entry or the start of one, such as a
    // dialogue line with or without "(click)"), each in the frame of the step before it or later.
    std::string InOrder(const std::vector<std::string>& steps) const {
        size_t from = 0; // first entry of the frame of the step before
        for (const std::string& s : steps) {
            size_t at = from;
            while (at < seen.size() && seen[at].what.rfind(s, 0) != 0) ++at;
            if (at == seen.size()) return "never saw '" + s + "' after the steps before it\n" + Describe(seen);
            while (at > 0 && seen[at - 1].frame == seen[at].frame) --at;
            from = at;
        }
        return {};
    }
    std::string Errors() const {
        std::string out;
        for (const std::string& line : LogLines())
            if (line.find("rror") != std::string::npos) out += line + "\n";
        return out;
    }
};

struct BoardCase {
    const char* name;
    const char* drawing;
    float scale;
    glm::vec2 center;
    const char* picture;
    int choiceIndex;
};

class Scenario1EShipped : public ShippedScene, public ::testing::WithParamInterface<BoardCase> {};

TEST_P(Scenario1EShipped, TheDrawingGoesOnTheBoardAndTheTeacherReacts) {
    const BoardCase& c = GetParam();
    LaunchShippedScene("Scenario_1E");
    ASSERT_TRUE(PlayOpening()) << Describe(seen);
    EXPECT_EQ(InOrder({"Teacher speech 1", "dialogue 10 line 0", "Teacher released",
                       "dialogue 10 line 1", "dialogue over", "BoardCam on", "drawing opens (choices)", "DrawCam on"}),
              "");
    DrawAndSubmit(c.drawing, c.scale, c.center);
    ASSERT_TRUE(PlayEnding()) << Describe(seen);
    EXPECT_EQ(InOrder({"DrawCam off", "drawing closed", std::string("Board shows ") + c.picture, "Sparkle played",
                       "EndingCam on", "Teacher choice " + std::to_string(c.choiceIndex), "Angry played",
                       "dialogue 5 line 0", "Teacher released", "next scenario"}),
              "");
    EXPECT_EQ(Errors(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Endings, Scenario1EShipped,
    ::testing::Values(BoardCase{"Heart", "Heart", 0.8f, {470, 1150}, "Pictures/Chalkboard/Heart", 1},
                      BoardCase{"Lightning", "Lightning", 1.2f, {600, 1000}, "Pictures/Chalkboard/Lightning", 2}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace scenarios_test
