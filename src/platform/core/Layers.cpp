#include "platform/core/Layers.h"

#include <set>

#include "platform/core/ContentError.h"

namespace engine {
namespace {
const std::array<std::string, 32>& BuiltIn() {
    static const std::array<std::string, 32> names = {"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI"};
    return names;
}
std::array<std::string, 32>& Names() {
    static std::array<std::string, 32> names = BuiltIn();
    return names;
}
} // namespace

int Layers::NameToLayer(const std::string& name) {
    if (name.empty()) return -1;
    for (int i = 0; i < Count; ++i)
        if (Names()[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::string Layers::LayerToName(int layer) {
    if (layer < 0 || layer >= Count) return "";
    return Names()[static_cast<size_t>(layer)];
}

void Layers::SetName(int layer, const std::string& name) {
    if (layer < 0 || layer >= Count) throw UsageError("layer " + std::to_string(layer) + " is outside 0..31");
    Names()[static_cast<size_t>(layer)] = name;
}

int Layers::GetMask(const std::vector<std::string>& names) {
    int mask = 0;
    for (auto& n : names)
        if (int l = NameToLayer(n); l >= 0) mask |= 1 << l;
    return mask;
}

void Layers::Reset() { Names() = BuiltIn(); }

bool Layers::IsBuiltIn(int layer) {
    return layer >= 0 && layer < Count && !BuiltIn()[static_cast<size_t>(layer)].empty();
}

void Layers::Declare(const std::map<std::string, int>& declared, const std::string& file) {
    std::array<std::string, 32> names = BuiltIn();
    for (const auto& [name, layer] : declared) {
        std::string at = "layers: layer '" + name + "': ";
        if (name.empty()) throw ContentError(file, "layers: a layer name is empty");
        if (layer < 0 || layer >= Count)
            throw ContentError(file, at + "number " + std::to_string(layer) + " is outside 0..31");
        for (int i = 0; i < Count; ++i)
            if (BuiltIn()[static_cast<size_t>(i)] == name)
                throw ContentError(file, at + "the engine already names layer " + std::to_string(i) + " so");
        if (IsBuiltIn(layer))
            throw ContentError(file, at + "layer " + std::to_string(layer) + " is the engine's '" +
                               BuiltIn()[static_cast<size_t>(layer)] + "'");
        std::string& slot = names[static_cast<size_t>(layer)];
        if (!slot.empty())
            throw ContentError(file, at + "layer " + std::to_string(layer) + " is already named '" + slot + "'");
        slot = name;
    }
    Names() = names;
}

} // namespace engine
