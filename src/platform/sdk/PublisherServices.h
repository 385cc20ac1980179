#pragma once
// PublisherServices: the publisher's SDK as the game uses it - one initialisation at boot. On this
// platform there is no publisher back end; the call records itself in the current runtime so boot can be
// checked.
namespace engine {
class PublisherServices {
public:
    static void Initialize();
    static int InitializeCount(); // in the current runtime
};
} // namespace engine
