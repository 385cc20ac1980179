#pragma once
// The core types as content knows them: their names, their fields, and the readers of the assets that
// core hands out by type only (text, templates, data assets).

namespace engine {

class Archive;
class Component;
class Transform;

// Registers Transform and gives Resources its text, template and data-asset readers; safe to call again.
void RegisterCoreTypes();

// The fields core's own types declare, which the scene reader reads for them: a behaviour's "enabled"
// beside its component's Serialize, and an object's "transform" entry as the transform's pose.
void ReadEnabledField(Component& c, Archive& ar);
void ReadPose(Transform& t, Archive& ar);

} // namespace engine
