/*
 * Keeps behaviour factories in a list in registration order; registering looks the name up first,
 * so a name is held at most once.
 */
#include "platform/animation/StateMachineBehaviourRegistry.h"

#include "platform/core/ContentError.h"
#include <stdexcept>

namespace engine {

void StateMachineBehaviourRegistry::Register(std::string typeName, Factory factory) {
    if (typeName.empty() || !factory) throw UsageError("a behaviour type needs a name and a factory");
    if (Find(typeName)) throw UsageError("behaviour type '" + typeName + "' is already registered");
    entries_.emplace_back(std::move(typeName), std::move(factory));
}

// The pointer goes into the vector's own storage, and a later Register may move the entries, so
// finish with it before registering more.
const StateMachineBehaviourRegistry::Factory*
StateMachineBehaviourRegistry::Find(std::string_view typeName) const {
    for (const auto& e : entries_) {
        if (e.first == typeName) return &e.second;
    }
    return nullptr;
}

std::string StateMachineBehaviourRegistry::Names() const {
    std::string names;
    for (const auto& e : entries_)
        names += (names.empty() ? "" : ", ") + e.first;
    return names.empty() ? std::string("none") : names;
}

StateMachineBehaviourRegistry& StateMachineBehaviourRegistry::Default() {
    // Built on the first call, so registration during static initialisation already finds it
    // ready.
    static StateMachineBehaviourRegistry registry;
    return registry;
}

} // namespace engine
