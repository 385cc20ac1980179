/*
 * Sizes the canvas's pixels from its CSS size and the device pixel ratio, then passes the result
 * to the host, the device, Screen and the pointer mapping. Follow does the work, once from the
 * constructor and again on each later call; it changes nothing while the canvas cannot be measured
 * or is under one CSS pixel on a side.
 */
#ifdef __EMSCRIPTEN__
#include "platform/input/web/WebCanvas.h"

#include <algorithm>
#include <cmath>

#include <emscripten/html5.h>

#include "platform/core/Screen.h"
#include "platform/graphics/gles/GlesDevice.h"
#include "platform/graphics/gles/GlesHost.h"

namespace engine {

namespace {
constexpr const char* kCanvas = "#canvas";
constexpr int kMaxSide = 4096; // what every WebGL 2 implementation can render to
} // namespace

WebCanvas::WebCanvas(gfx::GlesHost& host, gfx::GlesDevice& device)
    : host_(host), device_(device), input_(kCanvas) {
    Follow();
}

glm::ivec2 WebCanvas::PixelSize(glm::vec2 css, double ratio) {
    // Written as a negation so that NaN is replaced as well as zero and negative ratios.
    if (!(ratio > 0)) ratio = 1;
    // A side of 361 at ratio 1.5 is 541.5 and rounds to 542. Each side is clamped on its own, so a
    // very long canvas can lose its proportions.
    auto side = [&](float v) { return std::clamp(static_cast<int>(std::lround(v * ratio)), 1, kMaxSide); };
    return {side(css.x), side(css.y)};
}

void WebCanvas::Follow() {
    double w = 0, h = 0;
    if (emscripten_get_element_css_size(kCanvas, &w, &h) != EMSCRIPTEN_RESULT_SUCCESS || w < 1 || h < 1)
        return;
    const glm::vec2 css(static_cast<float>(w), static_cast<float>(h));
    const glm::ivec2 px = PixelSize(css, emscripten_get_device_pixel_ratio());
    // Set before the early return: 1000 CSS pixels at ratio 2 and 2000 at ratio 1 both give 2000
    // pixels, yet the pointer scale differs.
    input_.SetSizes(css, px);
    if (px == screen_) return;
    host_.SetDrawableSize(px);
    device_.Resize(px);
    screen_ = px;
    Screen::width = px.x;
    Screen::height = px.y;
}

} // namespace engine
#endif
