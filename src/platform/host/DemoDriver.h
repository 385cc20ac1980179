#pragma once
// DemoDriver: the runtime's own little demonstration until the game's launch scene takes over.
// It moves its first child up with a tween, waits, reports what happened in the log and quits.
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace engine {

class DemoDriver : public Behaviour {
public:
    float rise = 1.0f;
    float duration = 0.5f;
    void Serialize(Archive& ar) override;

protected:
    void Start() override;

private:
    Routine Play();
};

} // namespace engine
