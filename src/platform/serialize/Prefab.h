#pragma once
// Prefab: an object template - one object tree in the scene file format, instantiated at run time.
// Loaded with Resources::Load<Prefab>("Prefabs/Marker") from content/Prefabs/Marker.prefab.json.
#include <memory>
#include <string>
#include <utility>

#include "platform/serialize/ContentValue.h"

namespace engine {

class Prefab {
public:
    // `document` holds what `root` points into (SceneFile::MakeTemplate makes one from parsed JSON).
    Prefab(std::string file, std::shared_ptr<const void> document, ContentValue root)
        : file_(std::move(file)), document_(std::move(document)), root_(root) {}
    const std::string& file() const { return file_; }
    // The template's root object description.
    ContentValue root() const { return root_; }

private:
    std::string file_;
    std::shared_ptr<const void> document_;
    ContentValue root_;
};

} // namespace engine
