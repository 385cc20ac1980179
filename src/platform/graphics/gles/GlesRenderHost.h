#pragma once
// GlesRenderHost: the render host on GLES 3 - an SDL window or an offscreen context on the desktop, the
// page's WebGL 2 canvas in the browser. The desktop game makes it through its render module
// (LoadRenderHost); the web page links it in.
#include <map>
#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "platform/graphics/scene/RenderPipelineResolution.h"
#include "platform/host/RenderHost.h"

namespace engine {
class UiRenderer;
class SdlWindow;
class WebCanvas;
} // namespace engine

namespace engine::gfx {

class GlesHost;
class GlesDevice;

class GlesRenderHost : public RenderHost {
public:
    // Throws GlesError when no context can be made.
    GlesRenderHost(glm::ivec2 size, bool window);
    ~GlesRenderHost() override;
    void Attach(Runtime& rt) override;
    // Before a frame: window events (input, quit). After a frame: screenshots due, then presenting.
    void BeforeFrame() override;
    void AfterFrame(long frame) override;
    void ScreenshotAt(long frame, const std::string& path) override { shots_[frame] = path; }
    std::string Describe() const override;

private:
    std::unique_ptr<GlesHost> host_;
    std::unique_ptr<GlesDevice> device_;
    std::unique_ptr<UiRenderer> ui_;
#ifdef __EMSCRIPTEN__
    std::unique_ptr<WebCanvas> canvas_; // the browser's page is the window
    // A phone's screen may have more pixels than its GPU can fill 60 times a second: the page renders the
    // scene at the largest share of them that keeps the frame rate (the interface stays at full size).
    DynamicResolution resolution_;
    double lastDrawnMs_ = 0; // when the last drawn frame began, 0 after one that was not drawn
#else
    std::unique_ptr<SdlWindow> windowEvents_; // window mode only
#endif
    std::map<long, std::string> shots_;
    bool window_;
};

} // namespace engine::gfx
