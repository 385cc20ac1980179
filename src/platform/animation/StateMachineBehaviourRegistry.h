#pragma once
// Behaviour types by name, so controller files can say {"type": "SomeBehaviour", ...} and the
// game can add its own classes. A factory makes one fresh instance from an entry's fields; the
// loader calls it once to check the entry, and every animator calls it again for its own copy.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/StateMachineBehaviour.h"
#include "platform/animation/StateMachineBehaviourFields.h"

namespace engine {

class StateMachineBehaviourRegistry {
public:
    using Factory = std::function<std::unique_ptr<StateMachineBehaviour>(StateMachineBehaviourFields&)>;

    // Registering a name twice is a programming error: throws std::invalid_argument.
    void Register(std::string typeName, Factory factory);

    // The usual case: default-construct T and let it read its fields through BindFields.
    template <class T> void Register(std::string typeName) {
        Register(std::move(typeName),
                 [](StateMachineBehaviourFields& fields) -> std::unique_ptr<StateMachineBehaviour> {
                     auto behaviour = std::make_unique<T>();
                     behaviour->BindFields(fields);
                     return behaviour;
                 });
    }

    // Null when no type of that name is registered.
    const Factory* Find(std::string_view typeName) const;
    // Registered names, comma separated, for error messages.
    std::string Names() const;

    // The registry the game fills at start-up and controller loads use unless given another.
    static StateMachineBehaviourRegistry& Default();

private:
    std::vector<std::pair<std::string, Factory>> entries_;
};

} // namespace engine
