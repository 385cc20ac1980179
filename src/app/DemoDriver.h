#pragma once
// DemoDriver: the runtime's own little demonstration until the game's launch scene takes over.
// It moves its first child up with a tween, waits, reports what happened in the log and quits.
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

class DemoDriver : public engine::Behaviour {
public:
    float rise = 1.0f;
    float duration = 0.5f;
    void Serialize(engine::Archive& ar) override;

protected:
    void Start() override;

private:
    engine::Routine Play();
};
