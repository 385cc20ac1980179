/*
 * Builds a GLES host, a device on it and an interface renderer on that device, then lends them to
 * a runtime through Attach. Around each frame, BeforeFrame feeds window events in and AfterFrame
 * saves and presents the result. Offscreen, both skip their window work and only the screenshots
 * remain.
 */
#include "app/RenderHost.h"

#include <cstdio>

#include "platform/core/Application.h"
#include "platform/core/Runtime.h"
#include "platform/core/Screen.h"
#include "platform/graphics/gles/GlesDevice.h"
#include "platform/graphics/gles/GlesHost.h"
#include "platform/graphics/scene/RenderPipeline.h"
#include "platform/input/sdl/SdlInput.h"
#include "platform/ui/UiRenderer.h"

RenderHost::RenderHost(glm::ivec2 size, bool window) : window_(window) {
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
    input_ = std::make_unique<engine::SdlInput>(size, size);
}

// Defined here because the header only forward-declares the owned types, and unique_ptr needs them
// complete to delete them.
RenderHost::~RenderHost() = default;

void RenderHost::Attach(engine::Runtime& rt) {
    engine::RenderPipeline& pipeline = engine::RenderPipeline::Install(rt, *device_);
    pipeline.LoadAsset(engine::RenderPipeline::DataAsset);
    engine::UiRenderer* ui = ui_.get();
    engine::Runtime* runtime = &rt;
    // The drawer keeps raw pointers to the interface renderer and the runtime, so this object must
    // outlive the pipeline's last draw.
    pipeline.SetUiDrawer([ui, runtime](engine::gfx::DrawList& list, glm::ivec2 screen) { ui->Append(*runtime, list, screen); });
}

void RenderHost::BeforeFrame() {
    if (!window_) return;
    host_->PollEvents([this](const SDL_Event& e) { input_->Handle(e); });
    if (host_->QuitRequested()) engine::Application::Quit(0);
}

void RenderHost::AfterFrame(long frame) {
    // Matches the exact frame number: a shot registered for frame 30 is saved only when 30 is
    // passed in, and a second path for 30 replaces the first.
    auto it = shots_.find(frame);
    if (it != shots_.end()) {
        device_->SavePng(it->second);
        std::fprintf(stdout, "game: frame %ld saved to %s\n", frame, it->second.c_str());
    }
    // Presenting comes after the save, since a swap may leave the back buffer undefined.
    if (window_) device_->Present();
}

bool RenderHost::QuitRequested() const { return host_->QuitRequested(); }
std::string RenderHost::Describe() const { return host_->BackendName() + " (" + host_->Renderer() + ")"; }
