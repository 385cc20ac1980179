#pragma once
// Registers every game component type with the runtime's registry, folder by folder; safe to call more
// than once. The composition root calls it: no game folder knows the others' types.
void RegisterGameTypes();
