/*
 * Plays presses, moves and releases on a full-screen surface and checks which drag events reach
 * its handler and whether the button on it is clicked. The fixture's constructor builds the event
 * system, canvas, surface and button; each test then sends input and steps frames. The handler
 * logs its calls in order and sums the movement, and the tests read that log together with the
 * click count.
 */
#include <nlohmann/json.hpp>

#include "UiFixture.h"
#include "platform/core/Registry.h"
#include "platform/ui/Button.h"
#include "platform/ui/IBeginDragHandler.h"
#include "platform/ui/IDragHandler.h"
#include "platform/ui/IEndDragHandler.h"
#include "platform/ui/PointerEventData.h"

namespace {

using ui_test::UiFixture;

// Records the drag events it is given, as a rotation control reading drags would.
class DragProbe : public engine::Behaviour,
                  public engine::IBeginDragHandler,
                  public engine::IDragHandler,
                  public engine::IEndDragHandler {
public:
    // Order matters: the tests read the first entry as the start and the last as the release.
    std::vector<std::string> events;
    glm::vec2 total{0.0f};
    void OnBeginDrag(const engine::PointerEventData& e) override {
        events.push_back("begin");
        // The event must already name the dragged object when the begin call arrives.
        EXPECT_TRUE(e.pointerDrag);
    }
    void OnDrag(const engine::PointerEventData& e) override {
        events.push_back("drag");
        total += e.delta;
    }
    void OnEndDrag(const engine::PointerEventData&) override { events.push_back("end"); }
};

class DragTest : public UiFixture {
protected:
    DragTest() {
        MakeEventSystem();
        canvas = MakeCanvas("Canvas");
        // A full-screen drag surface with a small button in its middle (x 490..590, y 910..1010).
        surface = MakeImage("Surface", canvas->transform(), {0, 0}, {1080, 1920})->gameObject();
        probe = surface->AddComponent<DragProbe>();
        engine::GameObject* b = MakeImage("Knob", surface->transform(), {0, 0}, {100, 100})->gameObject();
        button = b->AddComponent<engine::Button>();
        // Counts into the fixture, so a test can tell a click from a drag that began on the
        // button.
        button->onClick.AddListener([this] { ++clicks; });
    }
    // Set once by the constructor and only borrowed: the objects belong to the scene.
    engine::Canvas* canvas = nullptr;
    engine::GameObject* surface = nullptr;
    DragProbe* probe = nullptr;
    engine::Button* button = nullptr;
    int clicks = 0;
};

TEST_F(DragTest, DragEventsReachTheHandlerAndEndOnRelease) {
    for (bool touch : {false, true}) {
        // Both passes use the same probe, so the mouse's events must be gone before the finger's
        // are counted.
        probe->events.clear();
        probe->total = glm::vec2(0.0f);
        Drag({100, 100}, {400, 160}, 6, touch); // 50 px and 10 px per frame
        // Checked first and fatal, because front() and back() on an empty list are undefined.
        ASSERT_GE(probe->events.size(), 3u) << (touch ? "finger" : "mouse");
        EXPECT_EQ(probe->events.front(), "begin");
        EXPECT_EQ(probe->events.back(), "end");
        // Six moves give six drags, so the move that begins the drag sends both "begin" and
        // "drag".
        EXPECT_EQ(std::count(probe->events.begin(), probe->events.end(), "drag"), 6)
            << "one per moving frame";
        // Every movement after the press is delivered, the one that crossed the threshold included.
        EXPECT_NEAR(probe->total.x, 300.0f, 1e-3f);
        EXPECT_NEAR(probe->total.y, 60.0f, 1e-3f);
    }
}

TEST_F(DragTest, SmallMovesStayBelowTheThreshold) {
    // Three moves of 2 px add up to 6 px from the press, still too few to begin a drag.
    Drag({100, 100}, {106, 100}, 3);
    EXPECT_TRUE(probe->events.empty());
}

TEST_F(DragTest, DragStartedOnAChildButtonGoesToTheParentAndCancelsTheClick) {
    // The press lands on the button, which has no drag handler of its own, so the drag goes to the
    // surface above it in the hierarchy. It covers 240 px, 60 per frame.
    Drag({540, 960}, {540, 1200}, 4);
    EXPECT_EQ(probe->events.front(), "begin");
    EXPECT_EQ(probe->events.back(), "end");
    EXPECT_EQ(clicks, 0);
    // A tap on the same button still clicks.
    Drag({540, 960}, {542, 960}, 1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(DragTest, ARestingFingerSendsNoDragEvents) {
    Press(100, 100, true);
    // The touch-down gets a frame of its own, so the next move counts as movement of a finger
    // already down.
    Step();
    Move(200, 100, true);
    Step();
    // Only growth after this point matters, so the test does not depend on how many events the one
    // move sent.
    const size_t afterMove = probe->events.size();
    Step(5); // held still
    EXPECT_EQ(probe->events.size(), afterMove);
    Release(true);
    Step();
    EXPECT_EQ(probe->events.back(), "end");
}

} // namespace
