#pragma once
// FollowCameraTransform: copies a camera's world position and rotation onto its own object every
// frame while canFollow. With no camera set in scene data it takes the main camera's transform when
// created (wherever the camera stands in the scene file); if there is none yet, the first main camera
// that appears. One that goes away later is not replaced: the follower then simply does not follow.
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
    bool waitingForMainCamera_ = false;
};
