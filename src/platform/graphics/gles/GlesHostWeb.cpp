// GlesHost in the browser: a WebGL 2 context (GLES 3.0 to our shaders) on the page's canvas.
#ifdef __EMSCRIPTEN__
#include "platform/graphics/gles/GlesHost.h"

#include <GLES3/gl3.h>
#include <emscripten/html5.h>

#include "platform/graphics/gles/GlesError.h"

namespace engine::gfx {

namespace {
// CSS selector by which the context creation and both resizes find the same canvas element.
constexpr const char* kCanvas = "#canvas";
}

GlesHost::GlesHost(const HostOptions& options) {
    if (options.width < 1 || options.height < 1) {
        throw GlesError("cannot create a " + std::to_string(options.width) + "x" +
                        std::to_string(options.height) + " WebGL context: size must be at least 1x1");
    }
    size_ = drawable_ = {options.width, options.height};
    emscripten_set_canvas_element_size(kCanvas, size_.x, size_.y);
    EmscriptenWebGLContextAttributes a;
    emscripten_webgl_init_context_attributes(&a);
    a.majorVersion = 2;
    a.minorVersion = 0;
    a.alpha = false;
    a.depth = false;
    a.stencil = false;
    // The device draws straight into the canvas (GlesDevice::DrawToWindow) and smooths the scene's edges in
    // a multisampled target of its own, so the canvas needs no samples.
    a.antialias = false;
    a.premultipliedAlpha = false;
    a.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE ctx = emscripten_webgl_create_context(kCanvas, &a);
    if (ctx <= 0)
        throw GlesError("cannot create a WebGL 2 context on " + std::string(kCanvas) + " (error " +
                        std::to_string(static_cast<int>(ctx)) + "): the browser has no WebGL 2");
    webgl_ = static_cast<int>(ctx);
    emscripten_webgl_make_context_current(ctx);
    backend_ = Backend::WebGl;
}

GlesHost::~GlesHost() {
    if (webgl_ > 0) emscripten_webgl_destroy_context(static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(webgl_));
}

bool GlesHost::HasWindow() const {
    return true;
}
glm::ivec2 GlesHost::DrawableSize() const {
    return drawable_;
}
glm::ivec2 GlesHost::WindowSize() const {
    return drawable_;
}
void GlesHost::SetFullscreen(bool) {}
bool GlesHost::IsFullscreen() const {
    return false;
}

void GlesHost::SetDrawableSize(glm::ivec2 size) {
    // Setting a canvas size clears its contents even when the size is unchanged, so an equal size
    // returns early. Sizes below 1 are ignored and the last good size stays.
    if (size.x < 1 || size.y < 1 || size == drawable_) return;
    emscripten_set_canvas_element_size(kCanvas, size.x, size.y);
    drawable_ = size;
}

std::string GlesHost::BackendName() const {
    return "webgl2";
}

std::string GlesHost::Renderer() const {
    // glGetString returns null when it fails, for instance with no current context, and a
    // std::string must not be built from null; hence the "?" fallback for each part.
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return std::string(renderer ? renderer : "?") + " / " + (version ? version : "?");
}

// The browser shows the canvas when control returns to it after the frame.
void GlesHost::Swap() {}

void GlesHost::MakeCurrent() {
    emscripten_webgl_make_context_current(static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(webgl_));
}

} // namespace engine::gfx
#endif // __EMSCRIPTEN__
