#pragma once
// GameManager: the run's one-time set-up - the publisher SDK and the frame pacing. A persistent
// singleton from the launch scene.
#include "platform/core/Component.h"

class GameManager : public engine::Behaviour {
public:
    static inline engine::Ref<GameManager> Instance;

protected:
    void Awake() override;
    void Start() override;
};
