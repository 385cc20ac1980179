/*
 * Registers the test components by name, along with the Recorder methods that can be looked up by
 * name, and holds the journal.
 */
#include "support/TestTypes.h"

#include "platform/core/Registry.h"

namespace testing_support {

std::vector<std::string>& Journal() {
    // Lives until the program ends, so entries carry over between tests unless cleared.
    static std::vector<std::string> j;
    return j;
}

void RegisterTestTypes() {
    auto& r = engine::Registry::Instance();
    r.Add<Recorder>("Recorder")
        .Method("Ping", &Recorder::Ping)
        .Method("PingWith", &Recorder::PingWith)
        .Method("PingObject", &Recorder::PingObject)
        .Method("Flag", &Recorder::Flag)
        .Method("Speed", &Recorder::Speed)
        .Method("Say", &Recorder::Say)
        .Method("Place", &Recorder::Place);
    r.Add<Everything>("Everything");
}

} // namespace testing_support
