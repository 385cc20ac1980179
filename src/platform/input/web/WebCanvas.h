#pragma once
// WebCanvas: the page's canvas as the game's screen. Follow() keeps the canvas's backing store at its CSS
// size times the device pixel ratio (a phone's rotation, a resized browser window, zoom), and the device's
// screen target, Screen::width/height and the pointer mapping with it, before the next frame.
#ifdef __EMSCRIPTEN__
#include <glm/vec2.hpp>

#include "platform/input/web/WebInput.h"

namespace engine {
namespace gfx {
class GlesHost;
class GlesDevice;
} // namespace gfx

class WebCanvas {
public:
    WebCanvas(gfx::GlesHost& host, gfx::GlesDevice& device);
    void Follow();
    glm::ivec2 ScreenSize() const { return screen_; }
    // The canvas's size in pixels for a CSS size and pixel ratio (at least 1x1, at most what GL can make).
    static glm::ivec2 PixelSize(glm::vec2 css, double ratio);

private:
    gfx::GlesHost& host_;
    gfx::GlesDevice& device_;
    WebInput input_;
    glm::ivec2 screen_{0};
};

} // namespace engine
#endif
