#pragma once
// The interface module's entry points for hosts and tests.
#include "platform/core/Event.h"

namespace engine {

class Button;
class Runtime;

// Registers Canvas, CanvasScaler, CanvasGroup, RectTransform, Graphic, Image, Text, Button and
// EventSystem for scene files; safe to call again.
void RegisterUiTypes();

// The interface module as the runtime holds it: installed once per runtime by InstallUi.
struct UiModule {
    int frameStep = 0; // the pointer-event step in the Input phase
    // Every click a button takes, raised just before the button's own onClick (so a click that unloads
    // the scene is still heard): where a game plays its tap.
    Event<const Button&> buttonClicked;
};

// Adds the interface frame step (the current event system's pointer events) to the runtime's Input
// phase. Call it after Input::Install so it runs right after the input state; idempotent per runtime.
void InstallUi(Runtime& rt);

} // namespace engine
