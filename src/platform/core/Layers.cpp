#include "platform/core/Layers.h"

#include "platform/core/ContentError.h"

namespace engine {
namespace {
std::array<std::string, 32>& Names() {
    static std::array<std::string, 32> names = {"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI"};
    return names;
}
} // namespace

int Layers::NameToLayer(const std::string& name) {
    if (name.empty()) return -1;
    for (int i = 0; i < 32; ++i)
        if (Names()[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::string Layers::LayerToName(int layer) {
    if (layer < 0 || layer >= 32) return "";
    return Names()[static_cast<size_t>(layer)];
}

void Layers::SetName(int layer, const std::string& name) {
    if (layer < 0 || layer >= 32) throw UsageError("layer " + std::to_string(layer) + " is outside 0..31");
    Names()[static_cast<size_t>(layer)] = name;
}

int Layers::GetMask(const std::vector<std::string>& names) {
    int mask = 0;
    for (auto& n : names)
        if (int l = NameToLayer(n); l >= 0) mask |= 1 << l;
    return mask;
}

void Layers::Reset() {
    Names() = {"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI"};
}

} // namespace engine
