#pragma once
// Prefab: an object template - one object tree in the scene file format, instantiated at run time.
// Loaded with Resources::Load<Prefab>("Prefabs/Marker") from content/Prefabs/Marker.prefab.json.
#include <string>
#include <utility>

#include "platform/serialize/ContentValue.h"

namespace engine {

class Prefab {
public:
    // SceneFile::MakeTemplate makes one from parsed JSON.
    Prefab(std::string file, ContentDocument root) : file_(std::move(file)), root_(std::move(root)) {}
    const std::string& file() const { return file_; }
    // The template's root object description.
    ContentValue root() const { return root_.root(); }

private:
    std::string file_;
    ContentDocument root_;
};

} // namespace engine
