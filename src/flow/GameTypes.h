#pragma once
// Registers every game component type with the runtime's registry; safe to call more than once.
void RegisterGameTypes();
