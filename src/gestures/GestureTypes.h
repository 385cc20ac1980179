#pragma once
// Registers the gesture components (and the pointer utilities they use) with the runtime's registry;
// safe to call more than once.
void RegisterGestureTypes();
