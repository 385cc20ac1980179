#pragma once
// Screen: the size of the current runtime's screen in pixels (the window, the offscreen target, or the
// headless stand-in). Portrait 1080 x 1920 unless the host says otherwise.
#include "platform/core/CurrentField.h"

namespace engine {

struct ScreenSize {
    int width = 1080;
    int height = 1920;
};

struct Screen {
    static constexpr CurrentField<ScreenSize, int, &ScreenSize::width> width{};
    static constexpr CurrentField<ScreenSize, int, &ScreenSize::height> height{};
};

} // namespace engine
