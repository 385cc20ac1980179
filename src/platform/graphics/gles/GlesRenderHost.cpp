#include "platform/graphics/gles/GlesRenderHost.h"

#include <cstdio>
#include <type_traits>

#include "platform/core/Application.h"
#include "platform/core/Runtime.h"
#include "platform/core/Screen.h"
#include "platform/graphics/gles/GlesDevice.h"
#include "platform/graphics/gles/GlesHost.h"
#include "platform/graphics/scene/RenderPipeline.h"
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "platform/input/web/WebCanvas.h"
#else
#include "platform/input/sdl/SdlWindow.h"
#endif
#include "platform/ui/UiRenderer.h"

namespace engine::gfx {

GlesRenderHost::GlesRenderHost(glm::ivec2 size, bool window) : window_(window) {
    engine::gfx::HostOptions o;
    o.width = size.x;
    o.height = size.y;
    o.offscreen = !window;
    o.vsync = false;
    host_ = std::make_unique<engine::gfx::GlesHost>(o);
    device_ = std::make_unique<engine::gfx::GlesDevice>(*host_);
    ui_ = std::make_unique<engine::UiRenderer>(*device_);
    engine::Screen::width = size.x;
    engine::Screen::height = size.y;
    // A player's screen gets smooth edges (4 samples a pixel); offscreen frames stay unsampled, as the
    // screenshots and pixel tests that read them expect. A window's screen is its drawable pixels (more
    // than `size` on a high-DPI display) and follows resizes.
    if (window) device_->SetMultisample(4);
#ifdef __EMSCRIPTEN__
    // The canvas is always at the screen's size (WebCanvas keeps both), so frames go straight into it.
    if (window) {
        device_->DrawToWindow();
        canvas_ = std::make_unique<engine::WebCanvas>(*host_, *device_);
    }
#else
    if (window) windowEvents_ = std::make_unique<engine::SdlWindow>(*host_, *device_);
#endif
}

GlesRenderHost::~GlesRenderHost() = default;

void GlesRenderHost::Attach(Runtime& rt) {
    engine::RenderPipeline& pipeline = engine::RenderPipeline::Install(rt, *device_);
    pipeline.LoadAsset(engine::RenderPipeline::DataAsset);
    ui_->Attach(pipeline, rt);
}

void GlesRenderHost::BeforeFrame() {
    if (!window_) return;
#ifdef __EMSCRIPTEN__
    canvas_->Follow();
    // The time between two frames that were both drawn is what the player sees; frames the page was told
    // not to draw say nothing about it.
    if (engine::RenderPipeline* pipeline = engine::RenderPipeline::Current()) {
        const double now = emscripten_get_now();
        const bool drawing = !pipeline->drawThisFrame || pipeline->drawThisFrame();
        if (drawing && lastDrawnMs_ > 0) pipeline->SetRenderScale(resolution_.Frame(now - lastDrawnMs_));
        lastDrawnMs_ = drawing ? now : 0;
    }
#else
    windowEvents_->Pump();
    // Closing the window ends the run like a quit: the loop stops, the store is already written
    // (every change is written through) and the process exits 0.
    if (windowEvents_->CloseRequested()) engine::Application::Quit(0);
#endif
}

void GlesRenderHost::AfterFrame(long frame) {
    auto it = shots_.find(frame);
    if (it != shots_.end()) {
        device_->SavePng(it->second);
        std::fprintf(stdout, "game: frame %ld saved to %s\n", frame, it->second.c_str());
    }
    if (window_)
        device_->Present();
    else
        device_->EndOffscreenFrame();
}

std::string GlesRenderHost::Describe() const {
    return host_->BackendName() + " (" + host_->Renderer() + ")";
}

} // namespace engine::gfx

#ifndef __EMSCRIPTEN__
// The render module's entry point, found by name when the game loads the module.
extern "C" engine::RenderHost* QuillCreateRenderHost(glm::ivec2 size, bool window) {
    return new engine::gfx::GlesRenderHost(size, window);
}
static_assert(std::is_same_v<decltype(&QuillCreateRenderHost), engine::CreateRenderHostFn>);
#endif
