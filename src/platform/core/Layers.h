#pragma once
// Layers: the 32 object layers and their names. Layer masks are bit sets of layer numbers.
#include <array>
#include <string>
#include <vector>

namespace engine {

class Layers {
public:
    static int NameToLayer(const std::string& name); // -1 if no layer has that name
    static std::string LayerToName(int layer);
    static void SetName(int layer, const std::string& name);
    // Mask of the named layers; unknown names are ignored.
    static int GetMask(const std::vector<std::string>& names);
    static void Reset();
};

} // namespace engine
