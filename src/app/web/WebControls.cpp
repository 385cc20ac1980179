// The player's controls on the page, the game's half (Controls.js is the page's): the phone's back gesture
// and Escape reach the game as keys, and a hidden page or one that loses the focus tells the game, which
// pauses (PauseMenu). The browser test also asks whether the game is paused and its sound on.
#include <emscripten.h>

#include "controls/PauseMenu.h"
#include "controls/SoundSettings.h"
#include "platform/core/Application.h"
#include "platform/core/Runtime.h"
#include "platform/input/model/Input.h"

// The back gesture: 1 when the game takes it (it pauses), 0 when its menu is already up and the page may
// go back as pages do.
extern "C" EMSCRIPTEN_KEEPALIVE int quill_back() {
    if (!engine::Runtime::Current()) return 0;
    const PauseMenu* menu = PauseMenu::Instance();
    if (!menu || menu->IsOpen()) return 0;
    engine::Input::PushKey(engine::KeyCode::Back);
    return 1;
}

extern "C" EMSCRIPTEN_KEEPALIVE void quill_escape() {
    if (engine::Runtime::Current()) engine::Input::PushKey(engine::KeyCode::Escape);
}

extern "C" EMSCRIPTEN_KEEPALIVE void quill_set_focus(int focused) {
    if (engine::Runtime::Current()) engine::Application::SetFocused(focused != 0);
}

// For the browser test.
extern "C" EMSCRIPTEN_KEEPALIVE int quill_paused() {
    const engine::Runtime* rt = engine::Runtime::Current();
    return rt && rt->paused() ? 1 : 0;
}

extern "C" EMSCRIPTEN_KEEPALIVE int quill_sound_on() {
    return engine::Runtime::Current() && SoundSettings::SoundOn() ? 1 : 0;
}
