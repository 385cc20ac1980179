/*
 * Loads a small scene with one button and drives it with simulated mouse and finger input, then
 * checks what was called and how the button is tinted. Input calls only queue up a state; the
 * following Step lets the event system act on it. Clicks are seen through the recorder's journal,
 * which the scene's two bindings write to, so one click adds two entries. The journal keeps
 * growing within a test, so expected counts are running totals unless the test clears it first.
 */
#include <nlohmann/json.hpp>

#include "UiFixture.h"
#include "platform/core/ContentError.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"

namespace {

using testing_support::Journal;
using ui_test::UiFixture;

// A 400 x 200 button in the middle of a 1080 x 1920 screen (x 340..740, y 860..1060), bound in the file
// to Recorder.Ping on another object, with a label above it that raycasts hit first.
const char* kScene = R"({"objects": [
  {"id": "target", "name": "Target", "components": [{"type": "Recorder"}]},
  {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
  {"id": "canvas", "name": "Canvas", "components": [{"type": "Canvas"}, {"type": "CanvasScaler"}], "children": [
    {"id": "play", "name": "Play", "components": [
      {"type": "RectTransform", "sizeDelta": [400, 200]},
      {"type": "Image", "id": "playImage"},
      {"type": "Button", "targetGraphic": {"ref": "playImage"}, "pressedColor": [0.5, 0.5, 0.5, 1],
       "highlightedColor": [0.9, 0.9, 0.9, 1],
       "onClick": [{"target": {"ref": "target"}, "component": "Recorder", "method": "Ping"},
                   {"target": {"ref": "target"}, "component": "Recorder", "method": "PingWith", "arg": 7}]}],
     "children": [
       {"name": "Caption", "components": [{"type": "RectTransform", "sizeDelta": [300, 100]},
                                          {"type": "Text", "text": "Play"}]}]}
  ]}
]})";

// The recorder's journal holds its lifecycle calls too; clicks show as pings.
std::vector<std::string> Pings() {
    // The search text matches both bindings, since PingWith is journalled as "Target.Ping(7)". The
    // order of the calls is kept.
    std::vector<std::string> out;
    for (const auto& line : Journal())
        if (line.find(".Ping") != std::string::npos) out.push_back(line);
    return out;
}

// Each test starts from a freshly loaded scene. The accessors look the components up by object
// name at every call, so no pointer is held from one scene to another.
class ButtonTest : public UiFixture {
protected:
    void SetUp() override { LoadSceneJson(nlohmann::json::parse(kScene)); }
    engine::Button* button() { return rt().Find("Play")->GetComponent<engine::Button>(); }
    engine::Image* image() { return rt().Find("Play")->GetComponent<engine::Image>(); }
    // Press, move and release each get their own frame, so the event system sees them as separate
    // changes. Release takes no position: the pointer lifts where it last was, which is why the
    // move has to come before it. Equal points skip the move and take two frames instead of three.
    void Click(glm::vec2 down, glm::vec2 up, bool touch = false) {
        Press(down.x, down.y, touch);
        Step();
        if (up != down) {
            Move(up.x, up.y, touch);
            Step();
        }
        Release(touch);
        Step();
    }
};

TEST_F(ButtonTest, PressAndReleaseOverItRaisesTheSceneBinding) {
    // The middle of the button lies on the caption, which covers x 390..690 and y 910..1010. The
    // hit is on the child, and the click has to find its way up to the button.
    Click({540, 960}, {540, 960});
    EXPECT_EQ(Pings(), (std::vector<std::string>{"Target.Ping", "Target.Ping(7)"}));
    // Code listeners run after the file's bindings.
    int heard = 0;
    // The size is checked inside the listener to prove the order: two entries from the first click
    // and two from this one are already there when it runs.
    button()->onClick.AddListener([&] {
        EXPECT_EQ(Pings().size(), 4u);
        ++heard;
    });
    Click({360, 870}, {360, 870}, true); // a finger, near the corner, on the label's parent only
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(Pings().size(), 4u);
}

TEST_F(ButtonTest, ATapWithinOneFrameStillClicks) {
    for (bool touch : {false, true}) {
        Journal().clear();
        Press(540, 960, touch);
        // No Step separates press and release, so the button is already up again when the event
        // system first looks. The click has to come from the recorded changes, not from the held
        // state.
        Release(touch);
        Step();
        EXPECT_EQ(Pings().size(), 2u) << (touch ? "finger" : "mouse");
    }
}

TEST_F(ButtonTest, ClickNeedsDownAndUpOverTheSameButton) {
    // One press and release with the points in screen pixels; clicks tells whether the pair should
    // count.
    struct Case {
        const char* what;
        glm::vec2 down, up;
        bool clicks;
    };
    // The edge cases fix the rectangle as half open: x = 340 and y = 860 belong to the button, x =
    // 740 does not.
    const Case cases[] = {
        {"inside, small move", {540, 960}, {545, 962}, true},
        {"released outside", {540, 960}, {900, 960}, false},
        {"pressed outside, released inside", {900, 960}, {540, 960}, false},
        {"on the left edge", {340, 860}, {340, 860}, true},
        {"on the right edge", {740, 960}, {740, 960}, false},
    };
    for (const Case& c : cases) {
        Journal().clear();
        Click(c.down, c.up);
        EXPECT_EQ(!Pings().empty(), c.clicks) << c.what;
    }
}

TEST_F(ButtonTest, DisabledButtonsAndGroupsDoNotClick) {
    button()->interactable = false;
    Click({540, 960}, {540, 960});
    EXPECT_TRUE(Pings().empty());
    EXPECT_EQ(button()->currentSelectionState(), engine::Button::SelectionState::Disabled);

    button()->interactable = true;
    // The group sits on the canvas, two levels above the caption that is hit, so this also covers
    // a setting inherited from an ancestor.
    auto* group = rt().Find("Canvas")->AddComponent<engine::CanvasGroup>();
    group->interactable = false;
    Click({540, 960}, {540, 960});
    EXPECT_TRUE(Pings().empty());
    Step();
    EXPECT_EQ(image()->tint, button()->disabledColor) << "a group switched off shows at once";

    group->interactable = true;
    Click({540, 960}, {540, 960});
    // The journal was not cleared, so exactly two entries also show that the two blocked clicks
    // left nothing behind.
    EXPECT_EQ(Pings().size(), 2u);
}

TEST_F(ButtonTest, StatesTintTheTargetGraphic) {
    EXPECT_EQ(image()->tint, button()->normalColor);
    Move(540, 960);
    Step();
    EXPECT_EQ(button()->currentSelectionState(), engine::Button::SelectionState::Highlighted);
    EXPECT_EQ(image()->tint, button()->highlightedColor);
    Press(540, 960);
    Step();
    EXPECT_EQ(image()->tint, button()->pressedColor);
    // The button is still held here. Dragging off drops the pressed look, and coming back restores
    // it without a new press.
    Move(900, 960);
    Step();
    EXPECT_EQ(image()->tint, button()->normalColor) << "dragged off: neither pressed nor highlighted";
    Move(540, 960);
    Step();
    EXPECT_EQ(image()->tint, button()->pressedColor);
    Release();
    Step();
    EXPECT_EQ(image()->tint, button()->highlightedColor);
    EXPECT_EQ(image()->color, glm::vec4(1.0f)) << "the image's own colour is left alone";

    // Changing the target hands the tint over and clears the old one.
    auto* caption = rt().Find("Caption")->GetComponent<engine::Graphic>();
    // The pointer still rests on the button after the release, so the new target has to take over
    // the highlighted colour, not the normal one.
    button()->targetGraphic = engine::Ref<engine::Graphic>(caption);
    Step();
    EXPECT_EQ(caption->tint, button()->highlightedColor);
    EXPECT_EQ(image()->tint, glm::vec4(1.0f));
}

TEST_F(ButtonTest, BadBindingsAreLoadErrorsNamingTheField) {
    const std::string bad = R"({"objects": [
      {"id": "target", "name": "Target", "components": [{"type": "Recorder"}]},
      {"name": "Quit", "components": [{"type": "Button",
        "onClick": [{"target": {"ref": "target"}, "component": "Recorder", "method": "Pong"}]}]}]})";
    // Only a ContentError is caught; another exception type leaves the test and fails it. The
    // binding names a real target and component, so the method is the one thing that cannot be
    // resolved.
    try {
        LoadSceneJson(nlohmann::json::parse(bad), "Bad");
        FAIL() << "expected a content error";
    } catch (const engine::ContentError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("Bad.scene.json"), std::string::npos) << what;
        EXPECT_NE(what.find("onClick[0]"), std::string::npos) << what;
        EXPECT_NE(what.find("Pong"), std::string::npos) << what;
    }
}

} // namespace
