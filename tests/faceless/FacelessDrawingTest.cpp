// The face drawn for real: the face-part set's scripts played through presses on the game's draw panel,
// submitted with its button, recognised by the input handler and put on the head by the controller.
#include "FacelessFixture.h"
#include "platform/graphics/scene/Camera.h"

namespace faceless_test {
namespace {

class FacelessDrawingTest : public FacelessFixture {};

TEST_F(FacelessDrawingTest, TheFivePartsDrawnInOrderCompleteTheFaceOnce) {
    LoadFace({{"useSpawnMethod", true}});
    // As the faceless scenes do: the completed face ends the drawing phase, inside the recognition.
    face->OnFaceCompletedEvent.Add([this] { manager->StopDrawing(); });
    const struct {
        const char* part;
        glm::vec2 at; // screen pixels, over the head
        int index;    // face part asked for afterwards
        size_t onHead;
    } drawings[] = {
        {"Mouth", {540, 950}, 0, 0}, // recognised, but eyes are asked for
        {"Eyes", {460, 1180}, 0, 1},     {"Eyes", {620, 1180}, 1, 2}, {"Eyebrows", {460, 1320}, 1, 3},
        {"Eyebrows", {620, 1320}, 2, 4}, {"Mouth", {540, 950}, 2, 5},
    };
    for (const auto& d : drawings) {
        SCOPED_TRACE(d.part);
        const size_t before = LogLines().size();
        Draw(d.part, d.at);
        // The recognition's own line (the pointer queries write theirs too).
        std::string recognition;
        for (size_t i = before; i < LogLines().size(); ++i)
            if (LogLines()[i].find("// lines count") != std::string::npos) recognition = LogLines()[i];
        EXPECT_EQ(recognition.rfind(std::string(d.part) + " ", 0), 0u) << recognition;
        EXPECT_EQ(manager->CurrentFacelessIndex(), d.index);
        EXPECT_EQ(head->transform()->childCount(), static_cast<int>(3 + d.onHead)); // 3 hidden toggle parts
        EXPECT_TRUE(handler->Points().empty());
    }
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(LogContains("Done!"));
    EXPECT_FALSE(handler->canInput);
    EXPECT_TRUE(StepUntil([&] { return !manager->IsDrawing(); }, 60));
    ASSERT_EQ(Spawned("Eye").size(), 2u);
    // Each part sits on the head in front of where it was drawn.
    const auto* camera = engine::Camera::main();
    const glm::vec3 left = camera->WorldToScreenPoint(Spawned("Eye")[0]->transform()->position());
    const glm::vec3 right = camera->WorldToScreenPoint(Spawned("Eye")[1]->transform()->position());
    EXPECT_NEAR(left.x, 460.0f, 20.0f);
    EXPECT_NEAR(left.y, 1180.0f, 20.0f);
    EXPECT_NEAR(right.x, 620.0f, 20.0f);
    EXPECT_NEAR(glm::length(Spawned("Mouth")[0]->transform()->position()), HeadRadius, 1e-3f);
}

TEST_F(FacelessDrawingTest, TheToggleMethodShowsTheDrawnPartsInAnyOrder) {
    LoadFace({{"useToggleMethod", true}});
    Draw("Mouth", {540, 950});
    EXPECT_TRUE(face->mouth->activeSelf());
    Draw("Eyebrows", {540, 1320});
    Draw("Eyes", {540, 1180});
    EXPECT_TRUE(face->eyes->activeSelf() && face->eyebrows->activeSelf());
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(manager->CurrentFacelessIndex(), 0);
}

} // namespace
} // namespace faceless_test
