// The shipped draw panel in a real desktop window on a virtual X server, drawn on through the X server as a
// player's mouse would: presses that begin outside the draw area, as the first and as the second stroke,
// and the window resized between strokes.
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

// Before X11's headers, whose macros (None) clash with the runtime's names.
#include "../GestureFixture.h"
#include "gestures/GestureManager.h"
#include "platform/core/Resources.h"
#include "platform/core/Screen.h"
#include "platform/graphics/gles/GlesDevice.h"
#include "platform/graphics/gles/GlesError.h"
#include "platform/graphics/gles/GlesHost.h"
#include "platform/graphics/scene/LineRenderer.h"
#include "platform/input/model/Input.h"
#include "platform/input/sdl/SdlWindow.h"
#include "platform/serialize/JsonReader.h"
#include "platform/ui/RectTransform.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace gestures_test {
namespace {

class DrawingWindowTest : public GestureFixture {
protected:
    static constexpr int kW = 360, kH = 640;

    void SetUp() override {
        engine::Resources::SetContentRoot(QUILL_CONTENT_DIR);
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display (run through xvfb-run)";
        display_ = XOpenDisplay(nullptr);
        ASSERT_NE(display_, nullptr);
        engine::gfx::HostOptions o{kW, kH, false};
        try {
            host_ = std::make_unique<engine::gfx::GlesHost>(o);
        } catch (const engine::gfx::GlesError& e) {
            GTEST_SKIP() << "no GLES 3 window on this display: " << e.what();
        }
        device_ = std::make_unique<engine::gfx::GlesDevice>(*host_);
        window_ = std::make_unique<engine::SdlWindow>(*host_, *device_);
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        ASSERT_TRUE(SDL_GetWindowWMInfo(host_->Window(), &info)) << SDL_GetError();
        xid_ = info.info.x11.window;
        ASSERT_TRUE(PumpUntil([&] { return (SDL_GetWindowFlags(host_->Window()) & SDL_WINDOW_SHOWN) != 0; }));
        ASSERT_EQ(glm::ivec2(engine::Screen::width, engine::Screen::height), glm::ivec2(kW, kH));

        auto scene = engine::ReadJsonIfExists("Scenes/GestureTest.scene.json");
        ASSERT_TRUE(scene);
        LoadSceneJson(*scene, "GestureTest");
        Step();
        manager = GestureManager::Instance();
        ASSERT_TRUE(manager);
        handler = manager->InputHandler();
        manager->BeginDrawing(engine::Resources::Load<GestureDataSO>("GestureSet/Scenario_1A"), false);
        ASSERT_TRUE(PumpUntil([&] { return handler->canInput; }));
    }
    void TearDown() override {
        window_.reset();
        device_.reset();
        host_.reset();
        if (display_) XCloseDisplay(display_);
    }

    // The window's events, then a frame of the game, until `done` holds or two seconds pass.
    bool PumpUntil(const std::function<bool()>& done) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (std::chrono::steady_clock::now() < until) {
            XSync(display_, False);
            SDL_Delay(5);
            window_->Pump();
            Step();
            if (done()) return true;
        }
        return false;
    }
    // Screen pixels (origin bottom left) to the window's coordinates (top left) and the X pointer there.
    void PointerTo(glm::vec2 screen) {
        const int wx = static_cast<int>(screen.x),
                  wy = engine::Screen::height - 1 - static_cast<int>(screen.y);
        int rx = 0, ry = 0;
        ::Window child;
        XTranslateCoordinates(display_, xid_, DefaultRootWindow(display_), wx, wy, &rx, &ry, &child);
        XTestFakeMotionEvent(display_, -1, rx, ry, CurrentTime);
        XFlush(display_);
    }
    // A press at the first point, moved through the others (each seen by the game), released.
    void Stroke(const std::vector<glm::vec2>& points) {
        PointerTo(points.front());
        ASSERT_TRUE(PumpUntil([&] { return Near(points.front()); }));
        XTestFakeButtonEvent(display_, 1, True, CurrentTime);
        XFlush(display_);
        ASSERT_TRUE(PumpUntil([] { return engine::Input::GetMouseButton(0); }));
        for (size_t i = 1; i < points.size(); ++i) {
            PointerTo(points[i]);
            ASSERT_TRUE(PumpUntil([&] { return Near(points[i]); })) << "point " << i;
        }
        XTestFakeButtonEvent(display_, 1, False, CurrentTime);
        XFlush(display_);
        ASSERT_TRUE(PumpUntil([] { return !engine::Input::GetMouseButton(0); }));
    }
    static bool Near(glm::vec2 screen) {
        const glm::vec3 m = engine::Input::mousePosition();
        return std::abs(m.x - screen.x) <= 1.5f && std::abs(m.y - screen.y) <= 1.5f;
    }
    engine::gfx::Rect Shown(const std::string& name) {
        engine::GameObject* go = rt().Find(name);
        EXPECT_TRUE(go) << name;
        return go ? go->GetComponent<engine::RectTransform>()->GetScreenRect() : engine::gfx::Rect{};
    }
    // The points of stroke `k` in screen pixels.
    std::vector<glm::vec2> StrokePoints(int k) const {
        std::vector<glm::vec2> out;
        for (const auto& p : handler->Points())
            if (p.strokeId == k) out.push_back({p.x, -p.y});
        return out;
    }

    Display* display_ = nullptr;
    ::Window xid_ = 0;
    std::unique_ptr<engine::gfx::GlesHost> host_;
    std::unique_ptr<engine::gfx::GlesDevice> device_;
    std::unique_ptr<engine::SdlWindow> window_;
    GestureManager* manager = nullptr;
    GestureInputHandler* handler = nullptr;
};

TEST_F(DrawingWindowTest, PressesFromOutsideBeginTheirOwnStrokesAndTheAreaFollowsAResize) {
    engine::gfx::Rect area = Shown("DrawArea");
    glm::vec2 mid(area.x + area.width / 2, area.y + area.height / 2);

    // The first stroke begins above the area, on the instruction strip, and comes down into it.
    const glm::vec2 above(mid.x, area.y + area.height + 20);
    const glm::vec2 in1(mid.x, area.y + area.height - 10);
    Stroke({above, in1, in1 - glm::vec2(0, 40), in1 - glm::vec2(30, 80)});
    ASSERT_EQ(handler->LineRenderers().size(), 1u);
    std::vector<glm::vec2> first = StrokePoints(0);
    ASSERT_FALSE(first.empty());
    EXPECT_NEAR(first.front().x, in1.x, 1.5f) << "begun where it came in";
    EXPECT_NEAR(first.front().y, in1.y, 1.5f);

    // The second begins left of the area and comes in: a stroke of its own, nothing joined to the first.
    const glm::vec2 left(area.x - 8, mid.y);
    const glm::vec2 in2(area.x + 12, mid.y);
    Stroke({left, in2, in2 + glm::vec2(50, 0), in2 + glm::vec2(90, 20)});
    ASSERT_EQ(handler->LineRenderers().size(), 2u);
    EXPECT_EQ(StrokePoints(0), first) << "the first stroke is as it was";
    const std::vector<glm::vec2> second = StrokePoints(1);
    ASSERT_FALSE(second.empty());
    EXPECT_NEAR(second.front().x, in2.x, 1.5f);
    EXPECT_NEAR(second.front().y, in2.y, 1.5f);
    EXPECT_EQ(handler->LineRenderers()[0]->positionCount(), static_cast<int>(first.size()));

    // The player makes the window wider than tall: the area that takes ink is the one shown, the strokes
    // come along, and a stroke in the new area's right part (beyond the old width) draws.
    const glm::ivec2 wide(600, 420);
    XResizeWindow(display_, xid_, wide.x, wide.y);
    ASSERT_TRUE(
        PumpUntil([&] { return engine::Screen::width == wide.x && engine::Screen::height == wide.y; }));
    Step();
    area = Shown("DrawArea");
    const engine::Rect hit = handler->DrawArea();
    EXPECT_NEAR(hit.x, area.x, 1.0f);
    EXPECT_NEAR(hit.y, area.y, 1.0f);
    EXPECT_NEAR(hit.width, area.width, 1.0f);
    EXPECT_NEAR(hit.height, area.height, 1.0f);
    for (const auto& p : handler->Points())
        EXPECT_TRUE(handler->IsInsideDrawArea({p.x, -p.y})) << p.x << ", " << -p.y;
    const glm::vec2 far(area.x + area.width - 20, area.y + area.height / 2);
    ASSERT_GT(far.x, static_cast<float>(kW)) << "beyond the old screen's width";
    Stroke({far, far - glm::vec2(60, 20), far - glm::vec2(100, 40)});
    ASSERT_EQ(handler->LineRenderers().size(), 3u);
    const std::vector<glm::vec2> third = StrokePoints(2);
    ASSERT_FALSE(third.empty());
    EXPECT_NEAR(third.front().x, far.x, 1.5f);
    EXPECT_NEAR(third.front().y, far.y, 1.5f);

    // Done, pressed through the window too.
    const engine::gfx::Rect done = Shown("SubmitButton");
    Stroke({{done.x + done.width / 2, done.y + done.height / 2}});
    EXPECT_NE(handler->Message().find("// lines count 3"), std::string::npos) << handler->Message();
}

} // namespace
} // namespace gestures_test
