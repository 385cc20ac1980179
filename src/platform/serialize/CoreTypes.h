#pragma once
// The core types as content knows them: their names, their fields, and the readers of the assets that
// core hands out by type only (text, templates, data assets).

namespace engine {

class Archive;
class Component;

// Registers Transform and gives Resources its text, template and data-asset readers; safe to call again.
void RegisterCoreTypes();

// Reads the fields core's own types declare (a behaviour's "enabled", a transform's pose) from `ar`; the
// scene reader calls it beside the component's Serialize.
void ReadCoreFields(Component& c, Archive& ar);

} // namespace engine
