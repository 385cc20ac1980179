#pragma once
// The core types as content knows them: their names, their fields, and the readers of the assets that
// core hands out by type only (text, templates, data assets).

namespace engine {

// Registers Transform and gives Resources its text, template and data-asset readers; safe to call again.
void RegisterCoreTypes();

} // namespace engine
