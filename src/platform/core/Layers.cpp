/*
 * Keeps a table of 32 names indexed by layer number and translates between names, numbers and bit
 * masks. Static Layers calls forward to the current runtime's table. Reads fall back to one shared
 * table of engine names when no runtime supplies its own, while writes go through CurrentService
 * and have no such fallback. An empty string marks an unnamed layer throughout.
 */
#include "platform/core/Layers.h"

#include "platform/core/ContentError.h"
#include "platform/core/CurrentField.h"

namespace engine {
namespace {
const std::array<std::string, LayerNames::Count>& BuiltIn() {
    // The position is the layer number. Slots past the listed ones are value-initialised to empty
    // strings, so they count as unnamed.
    static const std::array<std::string, LayerNames::Count> names = {
        "Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI"};
    return names;
}
const LayerNames& EngineNames() {
    static const LayerNames names;
    return names;
}
const LayerNames& CurrentNames() {
    const LayerNames* names = FindCurrentService<LayerNames>();
    return names ? *names : EngineNames();
}
} // namespace

LayerNames::LayerNames() : names_(BuiltIn()) {}

int LayerNames::NameToLayer(const std::string& name) const {
    // Unnamed slots hold empty strings, so without this test an empty name would match the first
    // of them.
    if (name.empty()) return -1;
    for (int i = 0; i < Count; ++i)
        if (names_[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::string LayerNames::LayerToName(int layer) const {
    if (layer < 0 || layer >= Count) return "";
    return names_[static_cast<size_t>(layer)];
}

// Overwrites the slot whatever it holds, engine names included, and does not check for duplicates.
// If two layers share a name, NameToLayer returns the lower number.
void LayerNames::SetName(int layer, const std::string& name) {
    if (layer < 0 || layer >= Count) throw UsageError("layer " + std::to_string(layer) + " is outside 0..31");
    names_[static_cast<size_t>(layer)] = name;
}

int LayerNames::GetMask(const std::vector<std::string>& names) const {
    int mask = 0;
    // Each known name sets the bit of its number: "Water" (4) and "UI" (5) give 16 | 32 = 48.
    // Layer 31 sets the sign bit, so a mask can be negative.
    for (auto& n : names)
        if (int l = NameToLayer(n); l >= 0) mask |= 1 << l;
    return mask;
}

void LayerNames::Declare(const std::map<std::string, int>& declared, const std::string& file) {
    // Building starts from the engine's names, not from names_, so a successful call drops names
    // set or declared earlier. Working on a copy leaves names_ untouched when an entry throws.
    std::array<std::string, Count> names = BuiltIn();
    for (const auto& [name, layer] : declared) {
        std::string at = "layers: layer '" + name + "': ";
        if (name.empty()) throw ContentError(file, "layers: a layer name is empty");
        if (layer < 0 || layer >= Count)
            throw ContentError(file, at + "number " + std::to_string(layer) + " is outside 0..31");
        // Catches an engine name given to any number: "Water" with 9 fails here because layer 4
        // has it.
        for (int i = 0; i < Count; ++i)
            if (BuiltIn()[static_cast<size_t>(i)] == name)
                throw ContentError(file, at + "the engine already names layer " + std::to_string(i) + " so");
        // Catches the reverse, a new name on an engine number, such as "Head" with 4.
        if (Layers::IsBuiltIn(layer))
            throw ContentError(file, at + "layer " + std::to_string(layer) + " is the engine's '" +
                                         BuiltIn()[static_cast<size_t>(layer)] + "'");
        std::string& slot = names[static_cast<size_t>(layer)];
        // Map keys are unique, so only a number can repeat. With "A" and "B" both on 9, the map
        // visits "A" first and the error is reported for "B".
        if (!slot.empty())
            throw ContentError(file,
                               at + "layer " + std::to_string(layer) + " is already named '" + slot + "'");
        slot = name;
    }
    names_ = names;
}

int Layers::NameToLayer(const std::string& name) {
    return CurrentNames().NameToLayer(name);
}
std::string Layers::LayerToName(int layer) {
    return CurrentNames().LayerToName(layer);
}
void Layers::SetName(int layer, const std::string& name) {
    CurrentService<LayerNames>().SetName(layer, name);
}
int Layers::GetMask(const std::vector<std::string>& names) {
    return CurrentNames().GetMask(names);
}
void Layers::Declare(const std::map<std::string, int>& declared, const std::string& file) {
    CurrentService<LayerNames>().Declare(declared, file);
}
bool Layers::IsBuiltIn(int layer) {
    return layer >= 0 && layer < Count && !BuiltIn()[static_cast<size_t>(layer)].empty();
}

} // namespace engine
