/*
 * Checks how the gesture marker slides in, follows the pointer and slides out, mostly by
 * interrupting one movement with another, and how the face instruction is punched. The marker
 * tests call Load first and step frames between pointer actions, because the marker reacts as
 * frames pass. CanMove tells a marker that may follow the pointer from one that is sliding, and
 * IsActivated tells whether it takes itself to be held.
 */
#include "GestureFixture.h"
#include "gestures/FacelessInstructionPanelController.h"
#include "gestures/GestureMarker.h"
#include "platform/core/Runtime.h"
#include "platform/graphics/scene/Camera.h"
#include "platform/ui/Text.h"

namespace gestures_test {
namespace {

// Area covers the whole canvas but has the ignored tag, so the marker may move over it. Submit,
// 200 by 200 in the lower left corner, has no such tag and counts as a control.
const char* kScene = R"({"objects": [
  {"name": "EventSystem", "components": [{"type": "EventSystem"}, {"type": "Utility"}]},
  {"name": "UI", "components": [{"type": "Canvas"}], "children": [
    {"name": "Area", "tag": "IgnoreSomeRaycast", "components": [
       {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}, {"type": "Image"}]},
    {"name": "Submit", "components": [
       {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [200, 200]},
       {"type": "Image"}, {"type": "Button"}]}]},
  {"name": "Marker", "active": false, "transform": {"position": [0, -10, 0]}, "components": [
     {"type": "GestureMarker", "startingPoint": [0, -3, 0], "exitPoint": [0, -10, 0]}]}
]})";

class MarkerTest : public GestureFixture {
protected:
    void Load() {
        LoadSceneJson(nlohmann::json::parse(kScene));
        Move(700, 1200); // away from the button in the corner, where the pointer starts
        Step();
        // The marker starts inactive, so the search has to include inactive objects.
        marker = rt().FindObjectOfType<GestureMarker>(true);
        ASSERT_TRUE(marker);
    }
    void ActivateAndRest() {
        marker->Activate();
        ASSERT_TRUE(StepUntil([&] { return marker->CanMove(); }, 60));
    }
    glm::vec3 Position() const { return marker->transform()->localPosition(); }
    // The tests compare only x and y with this point; the marker's own depth is checked against 0
    // separately.
    static glm::vec3 WorldAt(glm::vec2 screen) {
        return engine::Camera::main()->ScreenToWorldPoint({screen.x, screen.y, 10.0f});
    }
    GestureMarker* marker = nullptr;
};

TEST_F(MarkerTest, DeactivateDuringTheSlideInSlidesOutFromWhereItIs) {
    Load();
    marker->Activate();
    EXPECT_TRUE(marker->gameObject()->activeSelf());
    // The two assertions after this make sure that six frames really stop the slide partway,
    // without which the rest would prove nothing.
    Step(6);
    const float midway = Position().y;
    ASSERT_GT(midway, -10.0f);
    ASSERT_LT(midway, -3.0f);
    marker->Deactivate();
    Step();
    EXPECT_LT(Position().y, midway); // on its way out, not first to the resting place
    // CanMove is checked on every frame for a second, so a slide-in that went on in the background
    // and reached its end would be caught.
    for (int i = 0; i < 60; ++i) {
        EXPECT_FALSE(marker->CanMove());
        Step();
    }
    EXPECT_FALSE(marker->gameObject()->activeSelf());
    EXPECT_EQ(Position(), glm::vec3(0, -10, 0));
}

// The slide-out ends by switching the marker off. Activating it five frames in must cancel that
// end too, or the marker would come to rest and then disappear.
TEST_F(MarkerTest, ActivateDuringTheSlideOutKeepsTheMarker) {
    Load();
    ActivateAndRest();
    marker->Deactivate();
    Step(5);
    marker->Activate();
    StepSeconds(1.0f);
    EXPECT_TRUE(marker->gameObject()->activeSelf());
    EXPECT_TRUE(marker->CanMove());
    EXPECT_EQ(Position(), glm::vec3(0, -3, 0));
}

TEST_F(MarkerTest, FollowsThePointerAndGoesBackToRestOverAControl) {
    Load();
    ActivateAndRest();
    Press(800, 1000);
    Step();
    EXPECT_TRUE(marker->IsActivated());
    glm::vec3 expected = WorldAt({800, 1000});
    EXPECT_NEAR(marker->transform()->position().x, expected.x, 1e-4f);
    EXPECT_NEAR(marker->transform()->position().y, expected.y, 1e-4f);
    EXPECT_NEAR(marker->transform()->position().z, 0.0f, 1e-4f);

    Move(100, 100); // over the button
    Step();
    EXPECT_FALSE(marker->CanMove());
    // Submit is the topmost hit and is not ignored, so this log line shows that it was the button
    // that sent the marker back.
    EXPECT_TRUE(LogContains("obj Submit tag is Untagged"));
    // The distance to the resting place must shrink although the pointer has moved elsewhere,
    // which tells a return to rest from a marker that follows the finger.
    const float before = glm::length(Position() - glm::vec3(0, -3, 0));
    Move(700, 1200); // the finger goes on, but the marker first returns to rest
    Step(5);
    EXPECT_FALSE(marker->CanMove());
    EXPECT_LT(glm::length(Position() - glm::vec3(0, -3, 0)), before);
    // The position is compared without another step, so the marker must already be at the finger
    // when CanMove turns true.
    ASSERT_TRUE(StepUntil([&] { return marker->CanMove(); }, 60));
    // Still held: once at rest it follows the finger again.
    expected = WorldAt({700, 1200});
    EXPECT_NEAR(marker->transform()->position().x, expected.x, 1e-4f);
    EXPECT_NEAR(marker->transform()->position().y, expected.y, 1e-4f);
    Release();
    Step();
    EXPECT_FALSE(marker->IsActivated());

    // A new press in the open makes it jump to the pointer.
    Press(600, 1100);
    Step();
    expected = WorldAt({600, 1100});
    EXPECT_NEAR(marker->transform()->position().x, expected.x, 1e-4f);
    EXPECT_NEAR(marker->transform()->position().y, expected.y, 1e-4f);
    Release();
    Step();
    EXPECT_FALSE(marker->IsActivated());
    EXPECT_TRUE(marker->IsIdle());
}

// The marker does not look at the pointer while it slides. A release in that time leaves it
// activated and not idle after it comes to rest, even though nothing is pressed any more, so code
// that waits for IsIdle cannot count on a release alone.
TEST_F(MarkerTest, AReleaseDuringASlideIsNotSeen) {
    Load();
    ActivateAndRest();
    Press(800, 1000);
    Step();
    Move(100, 100);
    Step(); // returning to rest
    Move(700, 1200);
    Step();
    Release();
    Step();
    ASSERT_TRUE(StepUntil([&] { return marker->CanMove(); }, 60));
    EXPECT_TRUE(marker->IsActivated());
    EXPECT_FALSE(marker->IsIdle());
}

TEST_F(MarkerTest, TheInstructionIsShownAndPunchedBackToItsOwnScale) {
    LoadSceneJson(nlohmann::json::parse(R"({"objects": [
      {"name": "UI", "components": [{"type": "Canvas"}], "children": [
        {"id": "panel", "name": "Faceless", "components": [
           {"type": "FacelessInstructionPanelController", "option": {"ref": "option"}, "optionText": {"ref": "option"},
            "punchValue": [0.5, 0.5, 0.5], "punchDuration": 0.3}],
         "children": [{"id": "option", "name": "Option", "active": false,
                       "components": [{"type": "RectTransform"}, {"type": "Text"}]}]}]}]})"));
    Step();
    auto* panel = rt().FindObjectOfType<FacelessInstructionPanelController>();
    ASSERT_TRUE(panel);
    engine::Transform* option = panel->option.Get();
    panel->InitializeText("Eyes");
    EXPECT_TRUE(option->gameObject()->activeSelf());
    EXPECT_EQ(panel->optionText->text, "Eyes");
    // Three frames are 0.05 s of a 0.3 s punch, so the scale is still away from 1.
    Step(3);
    EXPECT_NE(option->localScale(), glm::vec3(1.0f));
    // A second instruction in the middle of the punch.
    panel->InitializeText("Mouth");
    // The scale must be back at 1 before the second punch begins. A punch that took the half-way
    // scale as its base would end there and leave the text at the wrong size.
    EXPECT_EQ(option->localScale(), glm::vec3(1.0f));
    Step(3);
    EXPECT_NE(option->localScale(), glm::vec3(1.0f));
    // Longer than the 0.3 s punch, so the second one has ended, and the exact comparison leaves no
    // room for drift.
    StepSeconds(0.5f);
    EXPECT_EQ(option->localScale(), glm::vec3(1.0f));
    EXPECT_EQ(panel->optionText->text, "Mouth");
}

} // namespace
} // namespace gestures_test
