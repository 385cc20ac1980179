#include "platform/input/sdl/SdlWindow.h"

#include <SDL2/SDL.h>

#include "platform/core/Application.h"
#include "platform/core/Screen.h"
#include "platform/graphics/gles/GlesDevice.h"
#include "platform/graphics/gles/GlesHost.h"
#include "platform/input/model/Input.h"

namespace engine {

SdlWindow::SdlWindow(gfx::GlesHost& host, gfx::GlesDevice& device)
    : host_(host), device_(device), input_(host.WindowSize(), host.DrawableSize()) {
    if (host_.Window()) SDL_SetWindowMinimumSize(host_.Window(), 64, 64);
    FollowSize();
}

void SdlWindow::FollowSize() {
    const glm::ivec2 window = host_.WindowSize();
    const glm::ivec2 drawable = host_.DrawableSize();
    // A minimised window reports nothing to draw into; keep the last size until it comes back.
    if (window.x < 1 || window.y < 1 || drawable.x < 1 || drawable.y < 1) return;
    input_.SetSizes(window, drawable);
    if (drawable == screen_) return;
    device_.Resize(drawable);
    screen_ = drawable;
    Screen::width = drawable.x;
    Screen::height = drawable.y;
}

void SdlWindow::ToggleFullscreen() {
    if (!host_.IsFullscreen()) {
        windowed_ = host_.WindowSize();
        host_.SetFullscreen(true);
    } else {
        host_.SetFullscreen(false);
        // Window managers give the old size back; without one (a kiosk, a bare X server) nobody would.
        if (host_.Window() && windowed_.x > 0) SDL_SetWindowSize(host_.Window(), windowed_.x, windowed_.y);
    }
    FollowSize();
}

void SdlWindow::Pump() {
    // Sizes first, so pointer events already queued behind a resize map with the new size.
    FollowSize();
    host_.PollEvents([this](const SDL_Event& e) {
        switch (e.type) {
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)
                FollowSize();
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) close_ = true;
            // The game pauses itself when the player turns to another window.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED)
                Application::SetFocused(false);
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) Application::SetFocused(true);
            break;
        case SDL_KEYDOWN:
            if (!e.key.repeat && (e.key.keysym.sym == SDLK_F11 ||
                                  (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT))))
                ToggleFullscreen();
            else if (!e.key.repeat && e.key.keysym.sym == SDLK_ESCAPE)
                Input::PushKey(KeyCode::Escape);
            else if (!e.key.repeat && e.key.keysym.sym == SDLK_AC_BACK)
                Input::PushKey(KeyCode::Back);
            break;
        default:
            input_.Handle(e);
            break;
        }
    });
    if (host_.QuitRequested()) close_ = true;
    FollowSize();
}

} // namespace engine
