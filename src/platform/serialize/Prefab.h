#pragma once
// Prefab: an object template - one object tree in the scene file format, instantiated at run time.
// Loaded with Resources::Load<Prefab>("Prefabs/Marker") from content/Prefabs/Marker.prefab.json.
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

class Prefab {
public:
    Prefab(std::string file, nlohmann::json root) : file_(std::move(file)), root_(std::move(root)) {}
    const std::string& file() const { return file_; }
    // The template's root object description.
    const nlohmann::json& root() const { return root_; }

private:
    std::string file_;
    nlohmann::json root_;
};

} // namespace engine
