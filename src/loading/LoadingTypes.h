#pragma once
// Registers the loading screen, the fading panels and the fade-on-enable with the runtime's registry;
// safe to call more than once.
void RegisterLoadingTypes();
