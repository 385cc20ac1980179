// The face drawn for real: the face-part set's scripts played through presses on the game's draw panel,
// submitted with its button, recognised by the input handler and put on the head by the controller.
#include "FacelessFixture.h"
#include "gestures/DrawPanelFeedback.h"
#include "gestures/GestureAnswer.h"
#include "gestures/GestureSymbolImage.h"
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

// One part at a time, said plainly: the instruction names the part and which of how many it is, and a
// drawing the face cannot take - two eyes at once (which as a whole would read as eyebrows), a part not
// asked for, a part beside the head - is answered as a miss that says so, and places nothing.
TEST_F(FacelessDrawingTest, EachPartIsAskedForByNumberAndWhatTheFaceCannotTakeIsAnswered) {
    LoadFace({{"useSpawnMethod", true}});
    std::vector<GestureAnswer> answers;
    handler->OnAnsweredEvent.Add([&](GestureAnswer a) { answers.push_back(a); });
    const DrawPanelFeedback* feedback = manager->feedback.Get();
    ASSERT_TRUE(feedback);
    using K = GestureAnswer::Kind;
    const struct {
        const char* what;
        std::vector<std::pair<const char*, glm::vec2>> drawn; // one submission
        K kind;
        const char* hint;        // shown after it ("" when none is up)
        const char* instruction; // and the instruction
        size_t eyes, eyebrows;   // on the head
    } steps[] = {
        {"two eyes at once",
         {{"Eyes", {440, 1180}}, {"Eyes", {640, 1180}}},
         K::SeveralAtOnce,
         "Draw an eye - one at a time",
         "Draw an eye - 1 of 2",
         0,
         0},
        {"a mouth",
         {{"Mouth", {540, 950}}},
         K::NotAsked,
         "Draw an eye - one at a time",
         "Draw an eye - 1 of 2",
         0,
         0},
        {"an eye beside the head",
         {{"Eyes", {130, 420}}},
         K::OffTarget,
         "Draw an eye on the face",
         "Draw an eye - 1 of 2",
         0,
         0},
        {"an eye", {{"Eyes", {460, 1180}}}, K::Accepted, "", "Draw an eye - 2 of 2", 1, 0},
        {"the other eye", {{"Eyes", {620, 1180}}}, K::Accepted, "", "Draw an eyebrow - 1 of 2", 2, 0},
        {"two eyebrows at once",
         {{"Eyebrows", {440, 1330}}, {"Eyebrows", {640, 1330}}},
         K::SeveralAtOnce,
         "Draw an eyebrow - one at a time",
         "Draw an eyebrow - 1 of 2",
         2,
         0},
        {"an eyebrow", {{"Eyebrows", {460, 1320}}}, K::Accepted, "", "Draw an eyebrow - 2 of 2", 2, 1},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        answers.clear();
        for (const auto& [part, at] : s.drawn)
            DrawOnly(part, at);
        Click("SubmitButton");
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0].kind, s.kind) << answers[0].gestureClass;
        EXPECT_EQ(feedback->HintShown(), *s.hint != '\0');
        if (*s.hint) {
            EXPECT_EQ(feedback->Hint(), s.hint);
        }
        EXPECT_EQ(Instruction(), s.instruction);
        EXPECT_EQ(Spawned("Eye").size(), s.eyes);
        EXPECT_EQ(Spawned("Eyebrow").size(), s.eyebrows);
        EXPECT_EQ(manager->facelessPartSymbol->IsTracing(), manager->MissesInARow() >= 2);
    }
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
