/*
 * Gives each property name a process-wide integer id, so globals can be keyed by int.
 */
#include "platform/graphics/scene/Shader.h"

#include <deque>
#include <unordered_map>

namespace engine {
namespace {
struct Names {
    std::unordered_map<std::string, int> ids;
    std::deque<std::string> names; // index = id - 1; a deque keeps references stable
};
Names& N() {
    static Names n;
    return n;
}
} // namespace

int Shader::PropertyToID(const std::string& name) {
    Names& n = N();
    auto it = n.ids.find(name);
    if (it != n.ids.end()) return it->second;
    n.names.push_back(name);
    // Taken after the push, so the first name gets id 1 and sits at index 0.
    const int id = static_cast<int>(n.names.size());
    n.ids.emplace(name, id);
    return id;
}

const std::string& Shader::PropertyName(int id) {
    static const std::string none;
    Names& n = N();
    // Id 0 and ids not yet handed out give an empty string.
    if (id < 1 || static_cast<size_t>(id) > n.names.size()) return none;
    return n.names[static_cast<size_t>(id - 1)];
}

} // namespace engine
