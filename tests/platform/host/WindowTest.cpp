// The desktop window under a real X server: input follows the window's size, fullscreen toggles, close quits.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

// Before X11's headers, whose macros (None) clash with the runtime's names.
#include "platform/core/Runtime.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include "platform/core/Screen.h"
#include "platform/graphics/gles/GlesDevice.h"
#include "platform/graphics/gles/GlesError.h"
#include "platform/graphics/gles/GlesHost.h"
#include "platform/input/model/Input.h"
#include "platform/input/sdl/SdlInput.h"
#include "platform/input/sdl/SdlWindow.h"

using namespace engine;

namespace {

// What a window manager sends when the player clicks the close button.
void SendClose(Display* d, ::Window w) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, w, False, NoEventMask, &e);
    XFlush(d);
}

class WindowTest : public ::testing::Test {
protected:
    static constexpr int kW = 270, kH = 480;

    // The window writes the screen size and the input of this runtime.
    Runtime runtime_;

    void SetUp() override {
        Input::Install(runtime_);
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display (run through xvfb-run)";
        display_ = XOpenDisplay(nullptr);
        ASSERT_NE(display_, nullptr);
        gfx::HostOptions o{kW, kH, false};
        try {
            host_ = std::make_unique<gfx::GlesHost>(o);
        } catch (const gfx::GlesError& e) {
            GTEST_SKIP() << "no GLES 3 window on this display: " << e.what();
        }
        device_ = std::make_unique<gfx::GlesDevice>(*host_);
        window_ = std::make_unique<SdlWindow>(*host_, *device_);
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        ASSERT_TRUE(SDL_GetWindowWMInfo(host_->Window(), &info)) << SDL_GetError();
        ASSERT_EQ(info.subsystem, SDL_SYSWM_X11);
        xid_ = info.info.x11.window;
        ASSERT_TRUE(PumpUntil([&] { return (SDL_GetWindowFlags(host_->Window()) & SDL_WINDOW_SHOWN) != 0; }));
    }
    void TearDown() override {
        window_.reset();
        device_.reset();
        host_.reset();
        if (display_) XCloseDisplay(display_);
    }

    // Pumps the window's events (and one input frame each time) until `done` holds or two seconds pass.
    bool PumpUntil(const std::function<bool()>& done) {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (std::chrono::steady_clock::now() < until) {
            XSync(display_, False);
            SDL_Delay(10);
            window_->Pump();
            Input::BeginFrame(0.0, ++frame_);
            if (done()) return true;
        }
        return false;
    }

    // A left-button press at `p`, in window coordinates from the top left, sent as real X input.
    void PressAt(glm::ivec2 p) {
        int rx = 0, ry = 0;
        Window child;
        XTranslateCoordinates(display_, xid_, DefaultRootWindow(display_), p.x, p.y, &rx, &ry, &child);
        XTestFakeMotionEvent(display_, -1, rx, ry, CurrentTime);
        XTestFakeButtonEvent(display_, 1, True, CurrentTime);
        XFlush(display_);
    }
    void Release() {
        XTestFakeButtonEvent(display_, 1, False, CurrentTime);
        XFlush(display_);
        PumpUntil([] { return !Input::GetMouseButton(0); });
    }
    void Key(KeySym sym) {
        const ::KeyCode code = XKeysymToKeycode(display_, sym);
        XTestFakeKeyEvent(display_, code, True, CurrentTime);
        XTestFakeKeyEvent(display_, code, False, CurrentTime);
        XFlush(display_);
    }

    Display* display_ = nullptr;
    ::Window xid_ = 0;
    long frame_ = 0;
    std::unique_ptr<gfx::GlesHost> host_;
    std::unique_ptr<gfx::GlesDevice> device_;
    std::unique_ptr<SdlWindow> window_;
};

TEST_F(WindowTest, PressesLandOnTheGameScreenAtEverySize) {
    struct Case {
        glm::ivec2 size;    // the window, as the player resizes it
        glm::ivec2 pressAt; // window coordinates, top left
    };
    const Case cases[] = {
        {{kW, kH}, {200, 120}},
        {{540, 400}, {400, 100}}, // wider than tall: the old fixed mapping put this far off
        {{200, 700}, {50, 650}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("window " + std::to_string(c.size.x) + "x" + std::to_string(c.size.y));
        XResizeWindow(display_, xid_, static_cast<unsigned>(c.size.x), static_cast<unsigned>(c.size.y));
        ASSERT_TRUE(PumpUntil([&] { return host_->WindowSize() == c.size; }));
        // The screen follows the window's drawable pixels before the next frame.
        EXPECT_EQ(window_->ScreenSize(), host_->DrawableSize());
        EXPECT_EQ(device_->ScreenSize(), host_->DrawableSize());
        EXPECT_EQ(glm::ivec2(engine::Screen::width, engine::Screen::height), host_->DrawableSize());

        PressAt(c.pressAt);
        ASSERT_TRUE(PumpUntil([] { return Input::GetMouseButton(0); }));
        const glm::vec2 scale = glm::vec2(host_->DrawableSize()) / glm::vec2(c.size);
        const glm::vec3 pos = Input::mousePosition();
        EXPECT_NEAR(pos.x, c.pressAt.x * scale.x, 1.0f);
        EXPECT_NEAR(pos.y, (c.size.y - c.pressAt.y) * scale.y, 1.0f);
        Release();
    }
}

TEST_F(WindowTest, FullscreenKeyTogglesAndTheScreenFollows) {
    PressAt({kW / 2, kH / 2}); // keyboard focus follows the pointer on a bare X server
    Release();
    Key(XK_F11);
    ASSERT_TRUE(
        PumpUntil([&] { return host_->IsFullscreen() && host_->WindowSize() != glm::ivec2(kW, kH); }));
    EXPECT_EQ(window_->ScreenSize(), host_->DrawableSize());
    EXPECT_EQ(glm::ivec2(engine::Screen::width, engine::Screen::height), host_->DrawableSize());
    window_->ToggleFullscreen();
    const bool back =
        PumpUntil([&] { return !host_->IsFullscreen() && host_->WindowSize() == glm::ivec2(kW, kH); });
    ASSERT_TRUE(back) << "fullscreen " << host_->IsFullscreen() << " window " << host_->WindowSize().x << "x"
                      << host_->WindowSize().y;
    EXPECT_EQ(glm::ivec2(engine::Screen::width, engine::Screen::height), host_->DrawableSize());
}

TEST_F(WindowTest, ClosingTheWindowRequestsClose) {
    SendClose(display_, xid_);
    EXPECT_TRUE(PumpUntil([&] { return window_->CloseRequested(); }));
}

// A window listed a moment ago may be gone when it is asked for its properties (the game opens and
// closes windows while it starts): that error only means "not this one", not the end of the program,
// which is what Xlib's own handler makes of it.
int IgnoreXError(Display*, XErrorEvent*) {
    return 0;
}

// The top-level window that process `pid` opened (SDL sets _NET_WM_PID), or 0.
::Window WindowOf(Display* d, pid_t pid) {
    const Atom pidAtom = XInternAtom(d, "_NET_WM_PID", True);
    if (pidAtom == None) return 0;
    ::Window root = 0, parent = 0, *children = nullptr, found = 0;
    unsigned n = 0;
    XSync(d, False);
    const auto previous = XSetErrorHandler(IgnoreXError);
    struct Restore {
        Display* d;
        decltype(previous) handler;
        ~Restore() {
            XSync(d, False); // this scan's errors arrive before the old handler is back
            XSetErrorHandler(handler);
        }
    } restore{d, previous};
    if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &n)) return 0;
    for (unsigned i = 0; i < n && !found; ++i) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(d, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count,
                               &after, &data) == Success &&
            data) {
            if (count == 1 && static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) == pid)
                found = children[i];
            XFree(data);
        }
    }
    if (children) XFree(children);
    return found;
}

// The game in its window: resized while it runs, then closed as a player closes it; it exits 0 and the
// stored level is still there.
TEST(GameWindow, ClosingTheWindowQuitsTheGameCleanly) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display (run through xvfb-run)";
    Display* d = XOpenDisplay(nullptr);
    ASSERT_NE(d, nullptr);
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("quill-window-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string stored = "{\n  \"CurrentLevelDataIndex\": 1\n}\n";
    std::ofstream(dir / "settings.json") << stored;

    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        execl(QUILL_GAME, "game", "--window", "--size", "270x480", "--seconds", "120", "--quiet",
              "--data-dir", dir.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    auto waitExit = [&](std::chrono::seconds limit, int& status) {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < until) {
            if (waitpid(pid, &status, WNOHANG) == pid) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    };
    ::Window w = 0;
    for (int i = 0; i < 500 && !w; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        w = WindowOf(d, pid);
    }
    int status = 0;
    if (!w) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        FAIL() << "the game opened no window";
    }
    XResizeWindow(d, w, 500, 400);
    XFlush(d);
    std::this_thread::sleep_for(std::chrono::milliseconds(700)); // a few frames at the new size
    SendClose(d, w);
    const bool exited = waitExit(std::chrono::seconds(10), status);
    if (!exited) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    XCloseDisplay(d);
    EXPECT_TRUE(exited) << "the game kept running after its window was closed";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    std::stringstream text;
    text << std::ifstream(dir / "settings.json").rdbuf();
    EXPECT_EQ(text.str(), stored);
    fs::remove_all(dir);
}

// High-DPI: SDL reports pointers in window coordinates, the game's screen is the drawable's pixels.
TEST(SdlInputMapping, WindowPointsBecomeDrawablePixels) {
    Runtime rt;
    Input::Install(rt);
    SdlInput input({540, 960}, {1080, 1920});
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 135;
    e.button.y = 240;
    EXPECT_TRUE(input.Handle(e));
    Input::BeginFrame(0.0, 1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_FLOAT_EQ(Input::mousePosition().x, 270.0f);
    EXPECT_FLOAT_EQ(Input::mousePosition().y, 1920.0f - 480.0f);
}

} // namespace
