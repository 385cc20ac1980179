#pragma once
// [SECTION] GlesHost: the OpenGL ES 3.0 context the game draws with, and the SDL event pump.
//
// Windowed: an SDL window with a GLES 3.0 context; Present() swaps it.
// Offscreen: no display needed. SDL's "offscreen" video driver gives a real context through
// EGL and Mesa; if SDL cannot make one, the host asks EGL directly for a surfaceless (or
// 1x1 pbuffer) context. The device renders into its own framebuffer either way, so the size
// of whatever surface the context has does not matter.
// Only one host may exist at a time (SDL's video subsystem is process-wide).
// In the browser (GlesHostWeb.cpp) the host is a WebGL 2 context on the page's canvas instead; the
// canvas's size is the host's drawable size and events come from the browser, not from SDL.
#include <functional>
#include <string>

#include <glm/vec2.hpp>

// SDL's own names, declared so that including the host does not include SDL.
struct SDL_Window;
union SDL_Event;

namespace engine::gfx {

struct HostOptions {
    int width = 1080;
    int height = 1920;
    bool offscreen = true;
    std::string title = "Quillora";
    bool vsync = false;
    // Windowed: the player may resize the window; the host's owner follows the new size.
    bool resizable = true;
    // Skip SDL and make the context with EGL directly (offscreen only): the fallback path,
    // selectable so it stays tested.
    bool forceEgl = false;
};

class GlesHost {
public:
    enum class Backend { SdlWindow, SdlOffscreen, Egl, WebGl };

    // Throws GlesError with one line naming the step that failed.
    explicit GlesHost(const HostOptions& options);
    ~GlesHost();
    GlesHost(const GlesHost&) = delete;
    GlesHost& operator=(const GlesHost&) = delete;

    glm::ivec2 Size() const { return size_; } // the frame the device renders at start
    glm::ivec2 DrawableSize() const;          // the window's pixels now (HiDPI), or Size()
    glm::ivec2 WindowSize() const;            // the window in SDL's window coordinates, or Size()
#ifndef __EMSCRIPTEN__
    SDL_Window* Window() const {
        return window_;
    }
#endif
    // Desktop fullscreen (the display's own mode) or back to the window; no-op without a window.
    void SetFullscreen(bool on);
    bool IsFullscreen() const;
    Backend GetBackend() const {
        return backend_;
    }
    std::string BackendName() const;
    bool HasWindow() const;
    std::string Renderer() const; // GL_RENDERER and GL_VERSION, for logs

#ifndef __EMSCRIPTEN__
    // Hands every pending SDL event to `handler` (input, window, quit). Safe on every backend;
    // the EGL fallback has no window and so only sees events pushed by the program.
    void PollEvents(const std::function<void(const SDL_Event&)>& handler);
#else
    // The canvas's backing store in pixels; the caller keeps it at its CSS size x pixel ratio.
    void SetDrawableSize(glm::ivec2 size);
#endif
    bool QuitRequested() const {
        return quit_;
    }

    // Shows the default framebuffer (swap). The device's Present() fills it first.
    void Swap();
    void MakeCurrent();

private:
    bool TrySdl(const HostOptions& options, std::string& why);
    void CreateEgl();
    void DestroyEgl();

    glm::ivec2 size_{0};
    Backend backend_ = Backend::SdlOffscreen;
#ifndef __EMSCRIPTEN__
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr; // SDL_GLContext
#else
    int webgl_ = 0; // the WebGL context's handle
    glm::ivec2 drawable_{0};
#endif
    bool videoInit_ = false;
    bool eventsInit_ = false;
    bool quit_ = false;
    // EGL objects, kept as void* so this header does not pull in EGL.
    void* eglDisplay_ = nullptr;
    void* eglContext_ = nullptr;
    void* eglSurface_ = nullptr;
};

} // namespace engine::gfx
