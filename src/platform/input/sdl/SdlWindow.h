#pragma once
// SdlWindow: how the game's desktop window behaves. Each Pump() hands pointer events to Input, keeps the
// game's screen at the window's drawable pixels (resized by the player, a high-DPI display, fullscreen):
// the device's screen target, Screen::width/height and the window-to-screen mapping of the pointer all
// follow the window's size before the next frame. F11 or Alt+Enter toggles fullscreen; closing the
// window (or any quit request) sets CloseRequested().
#include <glm/vec2.hpp>

#include "platform/input/sdl/SdlInput.h"

namespace engine {
namespace gfx {
class GlesHost;
class GlesDevice;
} // namespace gfx

class SdlWindow {
public:
    SdlWindow(gfx::GlesHost& host, gfx::GlesDevice& device);
    void Pump();
    bool CloseRequested() const { return close_; }
    void ToggleFullscreen();
    // The game's screen in pixels (the window's drawable size as last followed).
    glm::ivec2 ScreenSize() const { return screen_; }

private:
    void FollowSize();

    gfx::GlesHost& host_;
    gfx::GlesDevice& device_;
    SdlInput input_;
    glm::ivec2 screen_{0};
    glm::ivec2 windowed_{0}; // the window's size before fullscreen
    bool close_ = false;
};

} // namespace engine
