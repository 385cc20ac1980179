#pragma once
// Registers the gesture components with the runtime's registry; safe to call more than once.
void RegisterGestureTypes();
