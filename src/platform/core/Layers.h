#pragma once
// Layers: the 32 object layers and their names. Layer masks are bit sets of layer numbers.
// The engine names layers 0, 1, 2, 4 and 5; the game declares its own in the build list ("layers").
// The names are each runtime's own (a LayerNames service, there from the runtime's start with the engine's
// names only); the Layers facade reads and writes those of the current runtime.
#include <array>
#include <map>
#include <string>
#include <vector>

namespace engine {

class Archive;
class ContentValue;

// One runtime's layer names.
class LayerNames {
public:
    static constexpr int Count = 32;
    LayerNames();

    int NameToLayer(const std::string& name) const; // -1 if no layer has that name
    std::string LayerToName(int layer) const;
    void SetName(int layer, const std::string& name); // UsageError for a layer outside 0..31
    // Mask of the named layers; unknown names are ignored.
    int GetMask(const std::vector<std::string>& names) const;
    // The engine's names plus `declared` (name -> number). Throws ContentError (naming `file`, the build
    // list) for a number outside 0..31, an empty name, a name or number used twice, or one that clashes with
    // the engine's own layers; nothing changes then.
    void Declare(const std::map<std::string, int>& declared, const std::string& file);

private:
    std::array<std::string, Count> names_;
};

// The current runtime's layer names. Without a runtime the engine's names are read and nothing can be set.
class Layers {
public:
    static constexpr int Count = LayerNames::Count;
    static int NameToLayer(const std::string& name);
    static std::string LayerToName(int layer);
    static void SetName(int layer, const std::string& name);
    static int GetMask(const std::vector<std::string>& names);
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
