/*
 * Drives a gesture manager through whole drawing phases in a small scene and checks what the
 * player would meet at each point. A phase runs from BeginDrawing through the panel's fade-in,
 * after which the input handler takes strokes, to StopDrawing and the fade-out that finally ends
 * it. Tests call Load first, since it fills the manager and handler pointers that the other
 * helpers and the test bodies use. Time moves only when a test steps frames, so the checks can be
 * placed in the middle of a fade.
 */
#include "gestures/GestureManager.h"
#include "GestureFixture.h"
#include "gestures/FacelessInstructionPanelController.h"
#include "gestures/GestureMarker.h"
#include "loading/FadingPanel.h"
#include "platform/core/ContentError.h"
#include "platform/core/Runtime.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"

namespace gestures_test {
namespace {

// HIDE is a placeholder that makes this text invalid JSON until Load puts true or false in its
// place. The draw panel, the faceless panel and its option start inactive, so a test that finds
// one active knows the manager opened it. The manager entry has no reference to the marker.
const char* kScene = R"({"objects": [
  {"name": "UI", "components": [{"type": "Canvas"}], "children": [
    {"id": "panel", "name": "DrawPanel", "active": false,
     "components": [{"type": "CanvasGroup"}, {"type": "FadingPanel", "canvasGroup": {"ref": "panel"}}],
     "children": [
       {"id": "normal", "name": "NormalInstructions", "children": [
          {"id": "one", "name": "ChoiceOne", "components": [{"type": "RectTransform"}, {"type": "Text", "raycastTarget": false}]},
          {"id": "two", "name": "ChoiceTwo", "components": [{"type": "RectTransform"}, {"type": "Text", "raycastTarget": false}]}]},
       {"id": "faceless", "name": "FacelessInstructions", "active": false,
        "components": [{"type": "FacelessInstructionPanelController", "option": {"ref": "option"},
                        "optionText": {"ref": "option"}, "punchValue": [0.3, 0.3, 0.3]}],
        "children": [{"id": "option", "name": "Option", "active": false,
                      "components": [{"type": "RectTransform"}, {"type": "Text", "raycastTarget": false}]}]}]}]},
  {"id": "handler", "name": "Handler", "components": [
     {"type": "GestureInputHandler", "gestureOnScreenTemplate": "Prefabs/TestLine"}]},
  {"id": "manager", "name": "Gestures", "components": [
     {"type": "GestureManager", "drawPanel": {"ref": "panel"}, "inputHandler": {"ref": "handler"},
      "normalInstructionPanel": {"ref": "normal"}, "choiceOneText": {"ref": "one"}, "choiceTwoText": {"ref": "two"},
      "facelessInstructionPanel": {"ref": "faceless"}, "facelessPartsNames": ["Eyes", "Eyebrows", "Mouth"],
      "hideInstructions": HIDE}]},
  {"id": "marker", "name": "Marker", "transform": {"position": [0, -10, 0]}, "components": [
     {"type": "GestureMarker", "startingPoint": [0, -3, 0], "exitPoint": [0, -10, 0]}]}
]})";

class GestureManagerTest : public GestureFixture {
protected:
    // The templates and the set are written before a test body runs, so each test can pass the set
    // straight to BeginDrawing after Load.
    GestureManagerTest() {
        WriteTemplate("Line", "Line", LineShape());
        WriteTemplate("Vee", "Vee", VeeShape());
        // Entry order decides the labels, whatever the choice index says.
        set = WriteSet("HeartStar", {{"Heart", "Line", 0.8f, 1}, {"Star", "Vee", 0.8f, 0}});
    }
    void Load(bool hide = false) {
        std::string scene = kScene;
        // The 4 is the length of HIDE. The search is case-sensitive, so it passes over the
        // hideInstructions key and stops at the placeholder.
        scene.replace(scene.find("HIDE"), 4, hide ? "true" : "false");
        LoadSceneJson(nlohmann::json::parse(scene));
        Step();
        manager = GestureManager::Instance();
        // A fatal assertion returns from the function it stands in, which is why Load has to be
        // void.
        ASSERT_TRUE(manager);
        handler = manager->InputHandler();
    }
    // Found through the manager: closed panels are inactive, and lookups by name skip inactive objects.
    engine::Text* Label(const std::string& name) {
        // Any name other than the two choices gives the text of the face option; the tests ask for
        // it as "Option".
        if (name == "ChoiceOne") return manager->choiceOneText.Get();
        if (name == "ChoiceTwo") return manager->choiceTwoText.Get();
        return manager->facelessInstructionPanel->optionText.Get();
    }
    FadingPanel* Panel() { return manager->drawPanel.Get(); }

    std::shared_ptr<const GestureDataSO> set;
    GestureManager* manager = nullptr;
    GestureInputHandler* handler = nullptr;
};

// The set gives Heart choice index 1 and Star choice index 0, so labels sorted by that index would
// come out the other way round. No frame is stepped after BeginDrawing: the labels, the panels and
// the training set must be ready when the call returns.
TEST_F(GestureManagerTest, BeginDrawingLabelsTheChoicesByEntryOrder) {
    Load();
    manager->BeginDrawing(set, false);
    EXPECT_TRUE(manager->IsDrawing());
    EXPECT_EQ(Label("ChoiceOne")->text, "Heart");
    EXPECT_EQ(Label("ChoiceTwo")->text, "Star");
    EXPECT_TRUE(manager->normalInstructionPanel->activeSelf());
    EXPECT_FALSE(manager->facelessInstructionPanel->gameObject()->activeSelf());
    EXPECT_EQ(handler->TrainingSet().size(), 2u);
}

TEST_F(GestureManagerTest, StrokesBegunDuringTheFadeInAreNotRecorded) {
    Load();
    manager->BeginDrawing(set, false);
    // Five frames at 60 a second are about 0.08 s, well inside the fade.
    Step(5); // the panel fades in over 0.3 s
    EXPECT_FALSE(handler->canInput);
    DrawStrokes({{{100, 500}, {200, 500}, {300, 500}}});
    EXPECT_TRUE(handler->Points().empty());
    ASSERT_TRUE(StepUntil([&] { return handler->canInput; }, 60));
    EXPECT_EQ(Panel()->canvasGroup->alpha, 1.0f);
    // The same stroke as before, now with input on. Three points means that this stroke alone was
    // kept; had the earlier one been stored as well, there would be six.
    DrawStrokes({{{100, 500}, {200, 500}, {300, 500}}});
    EXPECT_EQ(handler->Points().size(), 3u);
}

TEST_F(GestureManagerTest, IsDrawingStaysTrueUntilThePanelHasFadedOut) {
    Load();
    manager->BeginDrawing(set, false);
    ASSERT_TRUE(StepUntil([&] { return handler->canInput; }, 60));
    // StopDrawing shuts off input at once, but the phase itself lasts as long as the panel can
    // still be seen. Code that waits for the end of a phase has to watch IsDrawing, not canInput.
    manager->StopDrawing();
    EXPECT_FALSE(handler->canInput); // at once
    int frames = 0;
    // The checks come before each step, so they cover every frame in which IsDrawing still holds,
    // including the last one. The limit of 120 keeps the test from hanging if the panel never
    // closes.
    while (manager->IsDrawing() && frames < 120) {
        EXPECT_TRUE(Panel()->gameObject()->activeSelf());
        EXPECT_EQ(Label("ChoiceOne")->text, "Heart");
        Step();
        ++frames;
    }
    EXPECT_FALSE(manager->IsDrawing());
    EXPECT_EQ(frames, 18); // 0.3 s at 60 frames a second
    // The labels are emptied when the phase ends and not at StopDrawing, otherwise the text would
    // vanish from a panel that is still fading.
    EXPECT_EQ(Label("ChoiceOne")->text, "");
    EXPECT_EQ(Label("ChoiceTwo")->text, "");
    EXPECT_FALSE(Panel()->gameObject()->activeSelf());
}

// Input is switched on when the fade-in completes, so a fade-in cut short must not complete later.
// The stop comes after 5 of 18 frames, and the second that follows is long enough for both the
// rest of that fade and the fade-out.
TEST_F(GestureManagerTest, APhaseStoppedDuringItsFadeInNeverSwitchesInputOn) {
    Load();
    manager->BeginDrawing(set, false);
    Step(5);
    manager->StopDrawing();
    StepSeconds(1.0f);
    EXPECT_FALSE(handler->canInput);
    EXPECT_FALSE(manager->IsDrawing());
    DrawStrokes({{{100, 500}, {200, 500}}});
    EXPECT_TRUE(handler->Points().empty());
}

// The new phase starts 5 frames into the 18-frame fade-out of the first. If the first phase's
// closing still took effect, it would end the new phase and empty its labels within the second
// that follows.
TEST_F(GestureManagerTest, TheClosedEventOfAnEarlierPhaseDoesNotEndTheNextOne) {
    Load();
    manager->BeginDrawing(set, false);
    ASSERT_TRUE(StepUntil([&] { return handler->canInput; }, 60));
    manager->StopDrawing();
    Step(5);
    manager->BeginDrawing(set, false);
    StepSeconds(1.0f);
    EXPECT_TRUE(manager->IsDrawing());
    EXPECT_EQ(Label("ChoiceOne")->text, "Heart");
}

// The manager keeps the tokens of the listeners it adds to the draw panel: phase after phase the panel
// carries one of each, and none once the manager has gone.
TEST_F(GestureManagerTest, ThePanelListenersArePhaseByPhaseAndGoWithTheManager) {
    Load();
    FadingPanel* panel = Panel();
    // A listener left behind by each phase would show as a count of 2 in the second round and 3 in
    // the third. The counts are taken after the phase has closed, so one listener of each kind
    // stays on the panel between phases.
    for (int phase = 0; phase < 3; ++phase) {
        manager->BeginDrawing(set, false);
        ASSERT_TRUE(StepUntil([&] { return handler->canInput; }, 60)) << "phase " << phase;
        manager->StopDrawing();
        ASSERT_TRUE(StepUntil([&] { return !manager->IsDrawing(); }, 60)) << "phase " << phase;
        EXPECT_EQ(panel->OnViewReadyEvent.ListenerCount(), 1u) << "phase " << phase;
        EXPECT_EQ(panel->OnViewClosedEvent.ListenerCount(), 1u) << "phase " << phase;
    }
    // The reference turns false once its object is destroyed, so the assertion below proves that
    // the panel is still there before its events are read.
    engine::Ref<FadingPanel> kept(panel);
    panel->transform()->SetParent(nullptr, true); // the panel outlives the manager
    engine::Object::Destroy(manager->gameObject());
    Step();
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->OnViewReadyEvent.ListenerCount(), 0u);
    EXPECT_EQ(kept->OnViewClosedEvent.ListenerCount(), 0u);
}

// The index is moved to 2 beforehand so that the 0 after BeginDrawing can come only from the phase
// resetting it.
TEST_F(GestureManagerTest, AFaceDrawingPhaseShowsTheFirstFacePart) {
    Load();
    manager->ToggleFaceOption(2);
    manager->BeginDrawing(set, true);
    EXPECT_EQ(manager->CurrentFacelessIndex(), 0);
    EXPECT_FALSE(manager->normalInstructionPanel->activeSelf());
    EXPECT_TRUE(manager->facelessInstructionPanel->gameObject()->activeSelf());
    EXPECT_EQ(Label("Option")->text, "Eyes");
    EXPECT_TRUE(Label("Option")->gameObject()->activeSelf());
    manager->ToggleFaceOption(2);
    EXPECT_EQ(manager->CurrentFacelessIndex(), 2);
    EXPECT_EQ(Label("Option")->text, "Mouth");
    // There are three part names, so the valid indexes are 0 to 2 and 3 is the first one past the
    // end.
    EXPECT_THROW(manager->ToggleFaceOption(3), engine::ContentError);
}

// With instructions hidden, BeginDrawing does not reset the face index: the 2 set before the phase
// is still there, where the visible case goes back to 0. Choosing a part then changes the index
// but writes no text.
TEST_F(GestureManagerTest, HiddenInstructionsStayHiddenAndKeepTheFaceIndex) {
    Load(true);
    EXPECT_FALSE(manager->normalInstructionPanel->activeSelf());
    EXPECT_FALSE(manager->facelessInstructionPanel->gameObject()->activeSelf());
    manager->ToggleFaceOption(2);
    manager->BeginDrawing(set, true);
    EXPECT_EQ(manager->CurrentFacelessIndex(), 2);
    EXPECT_FALSE(manager->facelessInstructionPanel->gameObject()->activeSelf());
    manager->ToggleFaceOption(1); // the face controller still moves the index on
    EXPECT_EQ(manager->CurrentFacelessIndex(), 1);
    EXPECT_EQ(Label("Option")->text, "");
}

// The set has one entry where two labels are needed. The call must fail without leaving the
// manager in a phase, since no fade-out would come to end it.
TEST_F(GestureManagerTest, ATwoChoicePhaseNeedsTwoEntries) {
    Load();
    auto single = WriteSet("Single", {{"Heart", "Line", 0.8f, 0}});
    EXPECT_THROW(manager->BeginDrawing(single, false), engine::ContentError);
    EXPECT_FALSE(manager->IsDrawing());
}

// The first manager stays the instance, and the later one takes its whole game object with it, so
// a manager should not share an object with anything that has to survive.
TEST_F(GestureManagerTest, ASecondManagerDestroysItself) {
    Load();
    engine::Ref<engine::GameObject> second = Create("SecondManager");
    second->AddComponent<GestureManager>();
    EXPECT_TRUE(second); // destroyed at the end of the frame, as every destruction
    Step();
    EXPECT_FALSE(second);
    EXPECT_EQ(GestureManager::Instance(), manager);
}

// The marker is not wired in the scene data, so the manager has to find it by itself. BeginDrawing
// slides it to its starting point, and StopDrawing makes it unmovable at once, then slides it to
// the exit point, where it is switched off.
TEST_F(GestureManagerTest, TheManagerTakesTheMarkerOfTheSceneAndMovesIt) {
    Load();
    GestureMarker* marker = rt().FindObjectOfType<GestureMarker>();
    ASSERT_TRUE(marker);
    EXPECT_EQ(manager->gestureMarker.Get(), marker);
    manager->BeginDrawing(set, false);
    ASSERT_TRUE(StepUntil([&] { return marker->CanMove(); }, 60));
    EXPECT_EQ(marker->transform()->localPosition(), glm::vec3(0, -3, 0));
    manager->StopDrawing();
    EXPECT_FALSE(marker->CanMove());
    ASSERT_TRUE(StepUntil([&] { return !marker->gameObject()->activeSelf(); }, 60));
    EXPECT_EQ(marker->transform()->localPosition(), glm::vec3(0, -10, 0));
}

} // namespace
} // namespace gestures_test
