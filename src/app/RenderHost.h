#pragma once
// RenderHost: real pixels for the game - a GLES context offscreen (no display needed) or in a window,
// the render pipeline with the interface drawn at its UI stage, the window's input, size and fullscreen
// behaviour, and screenshots of chosen frames.
#include <map>
#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "platform/host/Engine.h"

namespace engine {
class Runtime;
namespace gfx {
class GlesHost;
class GlesDevice;
} // namespace gfx
class UiRenderer;
class SdlWindow;
class WebCanvas;
} // namespace engine

class RenderHost : public engine::FrameHost {
public:
    RenderHost(glm::ivec2 size, bool window);
    ~RenderHost();
    // Adds the pipeline to the runtime with the game's pipeline data; call once, after the platform
    // modules are installed.
    void Attach(engine::Runtime& rt);
    // Before a frame: window events (input, quit). After a frame: screenshots due, then presenting.
    void BeforeFrame() override;
    void AfterFrame(long frame) override;
    void ScreenshotAt(long frame, const std::string& path) { shots_[frame] = path; }
    bool QuitRequested() const;
    std::string Describe() const;

private:
    std::unique_ptr<engine::gfx::GlesHost> host_;
    std::unique_ptr<engine::gfx::GlesDevice> device_;
    std::unique_ptr<engine::UiRenderer> ui_;
#ifdef __EMSCRIPTEN__
    std::unique_ptr<engine::WebCanvas> canvas_; // the browser's page is the window
#else
    std::unique_ptr<engine::SdlWindow> windowEvents_; // window mode only
#endif
    std::map<long, std::string> shots_;
    bool window_;
};
