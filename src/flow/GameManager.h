#pragma once
// GameManager: the run's one-time set-up - the publisher SDK and the frame pacing. A persistent
// singleton from the launch scene.
#include "platform/core/Component.h"
#include "services/LiveInstance.h"

class GameManager : public engine::Behaviour {
public:
    // The live game manager of the current runtime, or null.
    static GameManager* Instance() { return LiveInstance<GameManager>::Current(); }

protected:
    void Awake() override;
    void Start() override;
};
