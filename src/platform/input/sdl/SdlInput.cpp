/*
 * Converts one SDL event at a time into a PointerEvent and pushes it to Input. Mouse positions are
 * scaled from window coordinates to screen pixels, touch positions from SDL's 0 to 1 range, and
 * both are flipped because SDL measures y from the top. The result depends on the sizes held at
 * the time of the call, so they must be current before events are handled.
 */
#include "platform/input/sdl/SdlInput.h"

#include <SDL2/SDL.h>

#include "platform/input/model/Input.h"

namespace engine {

bool SdlInput::Handle(const SDL_Event& e) {
    // An empty window side gives a factor of 1 rather than a division by zero.
    const float sx = window_.x > 0 ? static_cast<float>(screen_.x) / static_cast<float>(window_.x) : 1.0f;
    const float sy = window_.y > 0 ? static_cast<float>(screen_.y) / static_cast<float>(window_.y) : 1.0f;
    auto mouse = [&](PointerEvent::Kind kind, int x, int y, int button) {
        PointerEvent p;
        p.kind = kind;
        p.x = static_cast<float>(x) * sx;
        // With a window 600 high and a screen 1200 high, sy is 2 and a mouse y of 100 becomes 1200
        // - 200 = 1000.
        p.y = static_cast<float>(screen_.y) - static_cast<float>(y) * sy;
        p.pointer = button;
        Input::Push(p);
    };
    auto finger = [&](PointerEvent::Kind kind, const SDL_TouchFingerEvent& f) {
        PointerEvent p;
        p.kind = kind;
        p.touch = true;
        p.pointer = static_cast<int>(f.fingerId);
        p.x = f.x * static_cast<float>(screen_.x);
        p.y = (1.0f - f.y) * static_cast<float>(screen_.y);
        Input::Push(p);
    };
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        // Dropped but still reported as handled, since the finger events already carry this touch.
        if (e.button.which == SDL_TOUCH_MOUSEID) return true;
        // Left is 0, right is 1, and every other button shares 2.
        int button = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
        mouse(e.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Kind::Down : PointerEvent::Kind::Up, e.button.x,
              e.button.y, button);
        return true;
    }
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
        // Motion belongs to no single button, so it goes out under 0, the same id as the left
        // button.
        mouse(PointerEvent::Kind::Move, e.motion.x, e.motion.y, 0);
        return true;
    case SDL_FINGERDOWN:
        finger(PointerEvent::Kind::Down, e.tfinger);
        return true;
    case SDL_FINGERMOTION:
        finger(PointerEvent::Kind::Move, e.tfinger);
        return true;
    case SDL_FINGERUP:
        finger(PointerEvent::Kind::Up, e.tfinger);
        return true;
    default:
        return false;
    }
}

} // namespace engine
