// The game in the browser: the same runtime, content and render host as the desktop window, driven by the
// browser's animation-frame loop instead of a loop of our own. The page (shell.html) gives the canvas and
// the loading indicator; the level number lives in the browser's local storage.
//   index.html?scene=NAME   starts at another scene of the build list (as --scene does)
//   index.html?dt=S         a fixed step of S seconds a frame instead of real time (as --dt does for the
//                           offscreen host), so a replay's timed touches meet the game as they do there
//                           however slowly the browser draws
// The page can ask quill_panel_alpha(name) how far a named interface panel is shown (the browser test
// checks the end panel with it), and quill_hold_after(frame) stops the game after that frame until it is
// called again (with -1 to let it run): the browser test holds the game at the frame before each of a
// replay's touches, so each touch meets the frame it was made for however slowly the page answers.
// quill_set_drawing(0) stops drawing frames (the game still runs; software GL draws a phone's screen
// slowly, so the browser test plays a whole level undrawn) and quill_redraw() draws the current state once,
// for a screenshot.
#include <emscripten.h>
#include <emscripten/html5.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "app/Boot.h"
#include "app/web/WebPage.h"
#include "gestures/GestureInputHandler.h"
#include "gestures/GestureManager.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/ContentError.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/graphics/gles/GlesRenderHost.h"
#include "platform/graphics/scene/RenderPipeline.h"
#include "platform/serialize/Settings.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace {

constexpr const char* kDataDir = "/data";

// The EM_JS bodies are JavaScript, which clang-format would mangle (=== into == =).
// clang-format off

// The settings file lives in the page's in-memory file system, mirrored to local storage: read back
// into the file before the game starts, so the desktop store's rules (defaults and one log line for
// damaged data) apply unchanged; copied out after every frame that changed it.
EM_JS(char*, StoredSettings, (), {
    var text = null;
    try {
        text = window.localStorage.getItem("quillora.settings");
    } catch (e) {
    }
    if (text === null) return 0;
    return allocateUTF8(text);
});
EM_JS(void, StoreSettings, (const char* text), {
    try {
        window.localStorage.setItem("quillora.settings", UTF8ToString(text));
    } catch (e) {
        console.log("Settings: the browser's storage refused the level (" + e +
                    "); it is kept for this visit only");
    }
});
EM_JS(void, ReportFrame, (double time, double frame, int width, int height, double workMs), {
    Module.quillTime = time;
    Module.quillFrame = frame;
    Module.quillWorkMs = workMs;
    Module.quillScreen = [ width, height ];
    if (frame == 1 && Module.onFirstFrame) Module.onFirstFrame();
});
EM_JS(void, ReportFailure, (const char* text), {
    if (Module.onFailure) Module.onFailure(UTF8ToString(text));
});
EM_JS(char*, QueryParam, (const char* name), {
    var v = new URLSearchParams(window.location.search).get(UTF8ToString(name));
    return v === null ? 0 : allocateUTF8(v);
});
// clang-format on

std::string Param(const char* name) {
    char* v = QueryParam(name);
    if (!v) return {};
    std::string s(v);
    std::free(v);
    return s;
}

void RestoreSettings() {
    mkdir(kDataDir, 0755);
    engine::Settings::SetDataDirectory(kDataDir);
    if (char* text = StoredSettings()) {
        std::ofstream(engine::Settings::FilePath(), std::ios::binary) << text;
        std::free(text);
    }
}

struct FileStamp {
    ino_t ino = 0;
    off_t size = -1;
    time_t mtime = 0;
    long mtimeNs = 0;
    bool operator==(const FileStamp&) const = default;
};

FileStamp Stamp(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return {};
    return {st.st_ino, st.st_size, st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
}

struct Game {
    std::unique_ptr<Boot> boot;
    double last = 0;
    FileStamp synced;
    float fixedDt = 0; // 0: real time
    bool failed = false;
    double holdAfter = -1; // no frame runs past this one; -1: none
    bool draw = true;
};
Game* g_game = nullptr;

void Fail(Game& g, const std::string& what) {
    g.failed = true;
    std::fprintf(stderr, "game: %s\n", what.c_str());
    ReportFailure(what.c_str());
    emscripten_cancel_main_loop();
}

void SyncSettings(Game& g) {
    const std::string path = engine::Settings::FilePath();
    const FileStamp now = Stamp(path);
    if (now == g.synced || now.size < 0) return;
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    StoreSettings(text.str().c_str());
    g.synced = now;
}

void Frame(void* arg) {
    Game& g = *static_cast<Game*>(arg);
    if (g.failed) return;
    try {
        const double now = emscripten_get_now() / 1000.0;
        if (g.holdAfter >= 0 && static_cast<double>(engine::Time::frameCount) >= g.holdAfter) {
            g.last = now;
            return;
        }
        // Real time, at most a tenth of a second a frame (a tab in the background, a stall).
        const float dt = g.fixedDt > 0 ? g.fixedDt : static_cast<float>(std::clamp(now - g.last, 0.0, 0.1));
        g.last = now;
        g.boot->Frame(dt);
        SyncSettings(g);
        engine::Runtime& rt = g.boot->runtime();
        ReportFrame(rt.timeAsDouble(), static_cast<double>(rt.frameCount()), engine::Screen::width,
                    engine::Screen::height, emscripten_get_now() - now * 1000.0);
    } catch (const std::exception& e) {
        Fail(g, engine::ErrorReport(e));
    }
}

} // namespace

// The alpha of the named object's canvas group when it is active (1 without a group), -1 when no active
// object has that name.
extern "C" EMSCRIPTEN_KEEPALIVE double quill_panel_alpha(const char* name) {
    if (!g_game || !g_game->boot || !name) return -1;
    engine::GameObject* go = g_game->boot->runtime().Find(name);
    if (!go || !go->activeInHierarchy()) return -1;
    const auto* group = go->GetComponent<engine::CanvasGroup>();
    return group ? group->alpha : 1.0;
}

extern "C" EMSCRIPTEN_KEEPALIVE void quill_hold_after(double frame) {
    if (g_game) g_game->holdAfter = frame;
}

extern "C" EMSCRIPTEN_KEEPALIVE void quill_set_drawing(int on) {
    if (g_game) g_game->draw = on != 0;
}

extern "C" EMSCRIPTEN_KEEPALIVE void quill_redraw() {
    if (!g_game || g_game->failed || !g_game->boot || !g_game->boot->renderHost()) return;
    engine::RenderPipeline* pipeline = engine::RenderPipeline::Current();
    if (!pipeline) return;
    const bool was = g_game->draw;
    g_game->draw = true;
    try {
        pipeline->Render();
        g_game->boot->renderHost()->AfterFrame(g_game->boot->runtime().frameCount());
    } catch (const std::exception& e) {
        Fail(*g_game, engine::ErrorReport(e));
    }
    g_game->draw = was;
}

int main() {
    engine::Log::SetEcho(true);
    // Everything the loop needs lives on the heap: main returns while the browser keeps calling Frame.
    auto* g = g_game = new Game();
    try {
        RestoreSettings();
        g->synced = Stamp(engine::Settings::FilePath());
        const std::string step = Param("dt");
        if (!step.empty()) {
            char* end = nullptr;
            const double v = std::strtod(step.c_str(), &end);
            if (!end || *end || !(v > 0 && v <= 1))
                throw std::invalid_argument("?dt= needs seconds above 0 and at most 1, got '" + step + "'");
            g->fixedDt = static_cast<float>(v);
        }
        BootConfig config;
        config.contentRoot = QUILL_CONTENT_DIR;
        config.launchScene = Param("scene");
        // The canvas decides the size; the render host's window follows it from the first frame on.
        config.renderHost = [] {
            auto render = std::make_unique<engine::gfx::GlesRenderHost>(
                glm::ivec2(engine::Screen::width, engine::Screen::height), true);
            std::printf("game: rendering with %s\n", render->Describe().c_str());
            return render;
        };
        config.audioDevice = [] { return engine::audio::OpenSpeakers(); }; // heard from the first touch on
        config.beforeLaunch = [g](engine::Runtime& rt) {
            InstallWebPage(rt);
            if (engine::RenderPipeline* pipeline = engine::RenderPipeline::Current())
                pipeline->drawThisFrame = [g] { return g->draw; };
            rt.sceneLoaded.Add([](engine::Scene* s) {
                std::printf("game: scene '%s' loaded in frame %ld\n", s->name().c_str(),
                            static_cast<long>(engine::Time::frameCount));
            });
        };
        g->boot = std::make_unique<Boot>(std::move(config));
    } catch (const std::exception& e) {
        Fail(*g, engine::ErrorReport(e));
        return 1;
    }
    g->last = emscripten_get_now() / 1000.0;
    emscripten_set_main_loop_arg(Frame, g, 0, 0);
    return 0;
}

// The drawing of the current scene, for the browser's drawing test: whether the draw panel takes strokes,
// the area that takes them (screen pixels, origin bottom left), where the panel shows that area, and each
// stroke's first point and point count. "{}" when the scene has no gesture manager.
extern "C" EMSCRIPTEN_KEEPALIVE const char* quill_drawing_state() {
    static std::string out;
    out = "{}";
    if (!g_game || !g_game->boot) return out.c_str();
    engine::Runtime::Scope scope(g_game->boot->runtime());
    GestureManager* manager = GestureManager::Instance();
    GestureInputHandler* handler = manager ? manager->InputHandler() : nullptr;
    if (!handler) return out.c_str();
    auto rect = [](float x, float y, float w, float h) {
        return "[" + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(w) + "," +
               std::to_string(h) + "]";
    };
    const engine::Rect a = handler->DrawArea();
    std::string shown = "null";
    if (const engine::RectTransform* element = handler->drawAreaTransform.Get()) {
        const engine::gfx::Rect s = element->GetScreenRect();
        shown = rect(s.x, s.y, s.width, s.height);
    }
    std::string strokes;
    int current = -1, count = 0;
    auto flush = [&] {
        if (current >= 0) strokes += "," + std::to_string(count) + "]";
    };
    for (const auto& p : handler->Points()) {
        if (p.strokeId != current) {
            flush();
            strokes += strokes.empty() ? "[" : ",[";
            strokes += std::to_string(p.x) + "," + std::to_string(-p.y);
            current = p.strokeId;
            count = 0;
        }
        ++count;
    }
    flush();
    out = std::string("{\"drawing\":") + (manager->IsDrawing() ? "true" : "false") +
          ",\"canInput\":" + (handler->canInput ? "true" : "false") +
          ",\"area\":" + rect(a.x, a.y, a.width, a.height) + ",\"shown\":" + shown +
          ",\"lines\":" + std::to_string(handler->LineRenderers().size()) + ",\"strokes\":[" + strokes + "]}";
    return out.c_str();
}

// Where the named active interface element is on screen, "[x,y,width,height]" in screen pixels (origin
// bottom left), or "null": the browser's drawing test presses the panel's buttons with it.
extern "C" EMSCRIPTEN_KEEPALIVE const char* quill_screen_rect(const char* name) {
    static std::string out;
    out = "null";
    if (!g_game || !g_game->boot || !name) return out.c_str();
    engine::GameObject* go = g_game->boot->runtime().Find(name);
    const engine::RectTransform* rect =
        go && go->activeInHierarchy() ? go->GetComponent<engine::RectTransform>() : nullptr;
    if (!rect) return out.c_str();
    engine::Runtime::Scope scope(g_game->boot->runtime());
    const engine::gfx::Rect r = rect->GetScreenRect();
    out = "[" + std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.width) + "," +
          std::to_string(r.height) + "]";
    return out.c_str();
}
