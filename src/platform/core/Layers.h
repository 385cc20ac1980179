#pragma once
// Layers: the 32 object layers and their names. Layer masks are bit sets of layer numbers.
// The engine names layers 0, 1, 2, 4 and 5; the game declares its own in the build list ("layers").
#include <array>
#include <map>
#include <string>
#include <vector>

namespace engine {

class Archive;
class ContentValue;

class Layers {
public:
    static constexpr int Count = 32;
    static int NameToLayer(const std::string& name); // -1 if no layer has that name
    static std::string LayerToName(int layer);
    static void SetName(int layer, const std::string& name);
    // Mask of the named layers; unknown names are ignored.
    static int GetMask(const std::vector<std::string>& names);
    // Back to the engine's own names only.
    static void Reset();
    // The engine's names plus `declared` (name -> number). Throws ContentError (naming `file`, the build list) for a
    // number outside 0..31, an empty name, a name or number used twice, or one that clashes with the engine's
    // own layers; nothing changes then.
    static void Declare(const std::map<std::string, int>& declared, const std::string& file);
    static bool IsBuiltIn(int layer);
};

// A set of layers as a component field. Content writes it as a list of layer names or numbers
// (["Head", 9]) or as an integer bit mask (256; -1 is every layer).
struct LayerMask {
    int value = 0;

    LayerMask() = default;
    constexpr LayerMask(int mask) : value(mask) {}
    constexpr operator int() const { return value; }
    bool Contains(int layer) const { return layer >= 0 && layer < Layers::Count && (value >> layer) & 1; }

    void ReadContent(Archive& ar, const ContentValue& j, const std::string& field);
};

} // namespace engine
