#pragma once
// Shader: property names as small integer ids, so passes and command buffers compare ints per frame.
// The same name gives the same id for the whole run.
#include <string>

namespace engine {

class Shader {
public:
    static int PropertyToID(const std::string& name);
    // The name an id stands for ("" for ids never handed out).
    static const std::string& PropertyName(int id);
};

} // namespace engine
