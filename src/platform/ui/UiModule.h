#pragma once
// The interface module's entry points for hosts and tests.
namespace engine {

class Runtime;

// Registers Canvas, CanvasScaler, CanvasGroup, RectTransform, Graphic, Image, Text, Button and
// EventSystem for scene files; safe to call again.
void RegisterUiTypes();

// Adds the interface frame step (the current event system's pointer events) to the runtime's Input
// phase. Call it after Input::Install so it runs right after the input state; idempotent per runtime.
void InstallUi(Runtime& rt);

} // namespace engine
