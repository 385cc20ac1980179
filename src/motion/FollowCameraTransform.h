#pragma once
// FollowCameraTransform: copies a camera's world position and rotation onto its own object every
// frame while canFollow. With no camera set in scene data it takes the main camera's transform once,
// when created; if there is none then (or the camera goes away later) it simply does not follow.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class Transform;
}

class FollowCameraTransform : public engine::Behaviour {
public:
    bool canFollow = true;

    engine::Transform* TargetCamTransform() const { return targetCamTransform.Get(); }

    void Serialize(engine::Archive& ar) override;

protected:
    void Awake() override;
    void Update() override;

private:
    engine::Ref<engine::Transform> targetCamTransform;
};
