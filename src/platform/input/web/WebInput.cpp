/*
 * Receives pointer events from the page's script and pushes them to Input in screen pixels. The
 * constructor hands the object's own address to the script, which passes it back with each event,
 * so the object must stay at that address until its destructor stops the listening.
 */
#ifdef __EMSCRIPTEN__
#include "platform/input/web/WebInput.h"

#include <emscripten.h>

#include "platform/input/model/Input.h"

// WebInput.js: pointer listeners on the canvas, each event (and each move it coalesced) sent below.
extern "C" int quill_input_listen(const char* selector, engine::WebInput* self);
extern "C" void quill_input_unlisten();

// Called from JavaScript; EMSCRIPTEN_KEEPALIVE keeps the linker from dropping a function that no
// C++ code calls.
extern "C" EMSCRIPTEN_KEEPALIVE void quill_input_event(engine::WebInput* self, int kind, int pointer,
                                                       int touch, double cssX, double cssY) {
    if (!self) return;
    engine::PointerEvent p;
    // 0 is down and 2 is up; any other value counts as a move.
    p.kind = kind == 0   ? engine::PointerEvent::Kind::Down
             : kind == 2 ? engine::PointerEvent::Kind::Up
                         : engine::PointerEvent::Kind::Move;
    p.touch = touch != 0;
    p.pointer = pointer;
    const glm::vec2 s = self->ToScreen(cssX, cssY);
    p.x = s.x;
    p.y = s.y;
    engine::Input::Push(p);
}

namespace engine {

WebInput::WebInput(const char* target) : target_(target) {
    quill_input_listen(target_, this);
}

WebInput::~WebInput() {
    quill_input_unlisten();
}

// With a 400x300 CSS size and an 800x600 screen, (100, 50) becomes (200, 600 - 100) = (200, 500).
// A CSS side of zero uses a factor of 1.
glm::vec2 WebInput::ToScreen(double cssX, double cssY) const {
    const double sx = css_.x > 0 ? screen_.x / static_cast<double>(css_.x) : 1.0;
    const double sy = css_.y > 0 ? screen_.y / static_cast<double>(css_.y) : 1.0;
    return {static_cast<float>(cssX * sx), static_cast<float>(screen_.y - cssY * sy)};
}

} // namespace engine
#endif
