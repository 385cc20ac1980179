#ifdef __EMSCRIPTEN__
#include "platform/input/web/WebInput.h"

#include <emscripten/html5.h>

#include "platform/input/model/Input.h"

namespace engine {
namespace {

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* self) {
    const auto* in = static_cast<const WebInput*>(self);
    PointerEvent::Kind kind = PointerEvent::Kind::Move;
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART)
        kind = PointerEvent::Kind::Down;
    else if (type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL)
        kind = PointerEvent::Kind::Up;
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue;
        PointerEvent p;
        p.kind = kind;
        p.touch = true;
        p.pointer = static_cast<int>(t.identifier);
        const glm::vec2 s = in->ToScreen(static_cast<double>(t.targetX), static_cast<double>(t.targetY));
        p.x = s.x;
        p.y = s.y;
        Input::Push(p);
    }
    return EM_TRUE; // no scrolling, zooming, long-press menu or emulated mouse events
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* self) {
    const auto* in = static_cast<const WebInput*>(self);
    PointerEvent p;
    p.kind = type == EMSCRIPTEN_EVENT_MOUSEDOWN ? PointerEvent::Kind::Down
             : type == EMSCRIPTEN_EVENT_MOUSEUP ? PointerEvent::Kind::Up
                                                : PointerEvent::Kind::Move;
    // The browser numbers left, middle, right; the game's buttons are left, right, middle.
    p.pointer = e->button == 0 ? 0 : e->button == 2 ? 1 : 2;
    if (p.kind == PointerEvent::Kind::Move) p.pointer = 0;
    const glm::vec2 s = in->ToScreen(static_cast<double>(e->targetX), static_cast<double>(e->targetY));
    p.x = s.x;
    p.y = s.y;
    Input::Push(p);
    return EM_TRUE;
}

} // namespace

WebInput::WebInput(const char* target) : target_(target) {
    emscripten_set_touchstart_callback(target_, this, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(target_, this, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(target_, this, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(target_, this, EM_TRUE, OnTouch);
    emscripten_set_mousedown_callback(target_, this, EM_TRUE, OnMouse);
    emscripten_set_mousemove_callback(target_, this, EM_TRUE, OnMouse);
    emscripten_set_mouseup_callback(target_, this, EM_TRUE, OnMouse);
}

WebInput::~WebInput() {
    emscripten_set_touchstart_callback(target_, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchmove_callback(target_, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchend_callback(target_, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchcancel_callback(target_, nullptr, EM_TRUE, nullptr);
    emscripten_set_mousedown_callback(target_, nullptr, EM_TRUE, nullptr);
    emscripten_set_mousemove_callback(target_, nullptr, EM_TRUE, nullptr);
    emscripten_set_mouseup_callback(target_, nullptr, EM_TRUE, nullptr);
}

glm::vec2 WebInput::ToScreen(double cssX, double cssY) const {
    const double sx = css_.x > 0 ? screen_.x / static_cast<double>(css_.x) : 1.0;
    const double sy = css_.y > 0 ? screen_.y / static_cast<double>(css_.y) : 1.0;
    return {static_cast<float>(cssX * sx), static_cast<float>(screen_.y - cssY * sy)};
}

} // namespace engine
#endif
