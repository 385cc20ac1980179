/*
 * Gets a GLES 3.0 context current on the calling thread, trying SDL first and falling back to EGL
 * without a window only for offscreen requests. A successful start leaves either the SDL window
 * and context set or the EGL handles, and the size, swap and make-current calls pick their path by
 * which of them is non-null. Event polling depends instead on which SDL subsystem was started, so
 * it can work on both paths.
 */
#include "platform/graphics/gles/GlesHost.h"

// The browser's host is GlesHostWeb.cpp.
#ifndef __EMSCRIPTEN__

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>
#include <SDL2/SDL.h>

#include <dlfcn.h>
#include <link.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/graphics/gles/GlesError.h"

namespace engine::gfx {

namespace {

// Matches whole words in a space-separated list. Looking for "EGL_KHR_image" in
// "EGL_KHR_image_base EGL_KHR_image", the first hit is followed by '_' and rejected, and the
// search resumes one character on and finds the second. A null list counts as having no
// extensions.
bool HasExtension(const char* list, const char* name) {
    if (!list) return false;
    const std::size_t n = std::strlen(name);
    for (const char* p = std::strstr(list, name); p; p = std::strstr(p + 1, name)) {
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    }
    return false;
}

// Call it straight after the failing step: eglGetError reports the latest EGL call on this thread
// and resets the code. The result reads like "eglInitialize failed (EGL error 0x3001)".
std::string EglErrorText(const char* step) {
    char buf[64];
    std::snprintf(buf, sizeof buf, " (EGL error 0x%04X)", static_cast<unsigned>(eglGetError()));
    return std::string(step) + buf;
}

// Keeps Mesa's driver loaded once a context has opened it. Unloading it when the last
// display terminates makes every new context pay for loading LLVM again, and the memory the
// driver still holds in its own globals then shows up as leaks under the leak checker.
void PinGraphicsDrivers() {
    std::vector<std::string> drivers;
    // The walk only gathers names, and dlopen waits until it is over, because the loader may hold
    // its own lock during the callback. Returning 0 keeps the walk going.
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* out) -> int {
            const char* name = info->dlpi_name;
            if (name && std::strstr(name, "_dri.so"))
                static_cast<std::vector<std::string>*>(out)->push_back(name);
            return 0;
        },
        &drivers);
    // RTLD_NOLOAD opens nothing new; it only adds RTLD_NODELETE to a library already in memory,
    // which is why this must run after a context exists.
    for (const std::string& d : drivers)
        dlopen(d.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

} // namespace

GlesHost::GlesHost(const HostOptions& options) {
    if (options.width < 1 || options.height < 1) {
        throw GlesError("cannot create a " + std::to_string(options.width) + "x" +
                        std::to_string(options.height) + " GLES context: size must be at least 1x1");
    }
    size_ = {options.width, options.height};
    std::string why;
    // With forceEgl set, TrySdl is skipped and `why` stays empty, so the combined message below
    // leaves out its SDL part.
    if (!options.forceEgl && TrySdl(options, why)) {
        PinGraphicsDrivers();
        return;
    }
    if (!options.offscreen) throw GlesError("cannot open a GLES 3.0 window: " + why);
    try {
        CreateEgl();
    } catch (const GlesError& e) {
        throw GlesError(std::string("cannot create an offscreen GLES 3.0 context: ") +
                        (why.empty() ? "" : "SDL: " + why + "; ") + "EGL: " + e.what());
    }
}

GlesHost::~GlesHost() {
    // Goes from the dependent to what it depends on: context, window, then the video subsystem.
    // DestroyEgl returns at once when SDL supplied the context.
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    DestroyEgl();
    SDL_ResetHint(SDL_HINT_VIDEODRIVER); // give later SDL users the environment's choice again
    if (eventsInit_) SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

bool GlesHost::TrySdl(const HostOptions& options, std::string& why) {
    if (options.offscreen) {
        // Override any SDL_VIDEODRIVER from the environment: offscreen means no display.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    } else {
        // Drops an override that an earlier offscreen attempt may have left, which would otherwise
        // keep a real window from opening.
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        why = std::string("SDL video init failed: ") + SDL_GetError();
        return false;
    }
    videoInit_ = true;
    // SDL reads these attributes when it creates the window and context, so they have to be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.offscreen)
        flags |= SDL_WINDOW_HIDDEN;
    else if (options.resizable)
        flags |= SDL_WINDOW_RESIZABLE;
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               options.width, options.height, flags);
    if (window_) context_ = SDL_GL_CreateContext(window_);
    if (!window_ || !context_) {
        // The error text is taken before the cleanup, since later SDL calls may replace it.
        why = std::string(window_ ? "SDL_GL_CreateContext failed: " : "SDL_CreateWindow failed: ") +
              SDL_GetError();
        if (window_) SDL_DestroyWindow(window_);
        window_ = nullptr;
        // Undone here with the flag cleared, so the destructor won't quit the subsystem a second
        // time and CreateEgl starts without SDL video.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        videoInit_ = false;
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    backend_ = options.offscreen ? Backend::SdlOffscreen : Backend::SdlWindow;
    return true;
}

void GlesHost::CreateEgl() {
    EGLDisplay display = EGL_NO_DISPLAY;
    // Asking with no display gives the client extensions; EGL versions that lack them return null,
    // which HasExtension treats as absent.
    const char* clientExt = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (HasExtension(clientExt, "EGL_MESA_platform_surfaceless")) {
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (getPlatformDisplay)
            display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    }
    if (display == EGL_NO_DISPLAY) display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (display == EGL_NO_DISPLAY) throw GlesError("no EGL display");
    if (!eglInitialize(display, nullptr, nullptr)) throw GlesError(EglErrorText("eglInitialize failed"));
    eglDisplay_ = display;
    // Chooses the API that eglCreateContext makes a context for, so it comes first.
    if (!eglBindAPI(EGL_OPENGL_ES_API)) throw GlesError(EglErrorText("eglBindAPI(GLES) failed"));

    const bool surfaceless =
        HasExtension(eglQueryString(display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context");
    // A surface type of 0 asks for no particular surface support; without surfaceless contexts the
    // config must be able to back a pbuffer.
    const EGLint configAttribs[] = {EGL_RENDERABLE_TYPE,
                                    EGL_OPENGL_ES3_BIT,
                                    EGL_SURFACE_TYPE,
                                    surfaceless ? 0 : EGL_PBUFFER_BIT,
                                    EGL_RED_SIZE,
                                    8,
                                    EGL_GREEN_SIZE,
                                    8,
                                    EGL_BLUE_SIZE,
                                    8,
                                    EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // eglChooseConfig can succeed and still match nothing, hence the check on count.
    if (!eglChooseConfig(display, configAttribs, &config, 1, &count) || count < 1) {
        throw GlesError(EglErrorText("no EGL config for GLES 3"));
    }
    const EGLint contextAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttribs);
    if (context == EGL_NO_CONTEXT) throw GlesError(EglErrorText("eglCreateContext(GLES 3.0) failed"));
    eglContext_ = context;
    EGLSurface surface = EGL_NO_SURFACE;
    if (!surfaceless) {
        // One pixel is enough: this surface exists only so the context can be made current, and
        // DrawableSize reports the requested size instead.
        const EGLint pbufferAttribs[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
        surface = eglCreatePbufferSurface(display, config, pbufferAttribs);
        if (surface == EGL_NO_SURFACE) throw GlesError(EglErrorText("eglCreatePbufferSurface failed"));
        eglSurface_ = surface;
    }
    if (!eglMakeCurrent(display, surface, surface, context))
        throw GlesError(EglErrorText("eglMakeCurrent failed"));
    backend_ = Backend::Egl;
    PinGraphicsDrivers();
    // The event pump still works (user events, quit) without a window.
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) == 0) eventsInit_ = true;
}

void GlesHost::DestroyEgl() {
    if (!eglDisplay_) return;
    // The context is released first, because EGL puts off destroying one that is still current.
    eglMakeCurrent(eglDisplay_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (eglSurface_) eglDestroySurface(eglDisplay_, eglSurface_);
    if (eglContext_) eglDestroyContext(eglDisplay_, eglContext_);
    eglTerminate(eglDisplay_);
    // Nulling the display makes a repeated call return at the top.
    eglDisplay_ = eglContext_ = eglSurface_ = nullptr;
}

// Measured in pixels, which can exceed WindowSize on a high-DPI display: an 800x600 window at
// scale 2 gives 1600x1200. Without a window both return the size asked for.
glm::ivec2 GlesHost::DrawableSize() const {
    if (!window_) return size_;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

// Also true for SDL's hidden offscreen window.
bool GlesHost::HasWindow() const {
    return window_ != nullptr;
}

glm::ivec2 GlesHost::WindowSize() const {
    if (!window_) return size_;
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
}

// Does nothing for the hidden window or under EGL. The desktop mode keeps the display's
// resolution.
void GlesHost::SetFullscreen(bool on) {
    if (window_ && backend_ == Backend::SdlWindow)
        SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool GlesHost::IsFullscreen() const {
    // The mask includes the plain SDL_WINDOW_FULLSCREEN bit, so either kind of fullscreen counts.
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

std::string GlesHost::BackendName() const {
    switch (backend_) {
    case Backend::SdlWindow:
        return "sdl-window";
    case Backend::SdlOffscreen:
        return "sdl-offscreen";
    case Backend::Egl:
        // A stored surface means the pbuffer was needed.
        return eglSurface_ ? "egl-pbuffer" : "egl-surfaceless";
    case Backend::WebGl:
        return "webgl2";
    }
    return "?";
}

std::string GlesHost::Renderer() const {
    // glGetString returns null when no context is current, and "?" then stands in.
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return std::string(renderer ? renderer : "?") + " / " + (version ? version : "?");
}

void GlesHost::PollEvents(const std::function<void(const SDL_Event&)>& handler) {
    // Without a started subsystem there is no queue to read.
    if (!videoInit_ && !eventsInit_) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // Quit is recorded before the handler sees the event, and an empty handler still drains
        // the queue.
        if (e.type == SDL_QUIT) quit_ = true;
        if (handler) handler(e);
    }
}

void GlesHost::Swap() {
    // Under EGL there is no window to show, so this does nothing.
    if (window_) SDL_GL_SwapWindow(window_);
}

void GlesHost::MakeCurrent() {
    if (window_) {
        SDL_GL_MakeCurrent(window_, context_);
    } else if (eglDisplay_) {
        // In surfaceless mode eglSurface_ is null, which equals EGL_NO_SURFACE.
        eglMakeCurrent(eglDisplay_, eglSurface_, eglSurface_, eglContext_);
    }
}

} // namespace engine::gfx

#endif // __EMSCRIPTEN__
