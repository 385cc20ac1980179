#pragma once
// Tweener: carries its object towards a target transform a fraction of the remaining way every
// frame (world position, world rotation, local scale, each switchable) and says through two flags
// when position and rotation have arrived. No duration or curve: an exponential approach whose
// rate is dt x speed, so it slows near the target and keeps following a target that moves.
//
// Scenario scripts enable it, wait for finishedTweening, and sometimes disable it again. The flags
// are recomputed only in frames where their step runs and are never cleared by enabling or
// disabling; UpdateTarget clears them. Scale never reports arrival.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class Transform;
}

namespace Brightfen::Utility {

class Tweener : public engine::Behaviour {
public:
    // Arrival distance when overrideSensitivity is off.
    static constexpr float DefaultArrivalDistance = 0.01f;
    // Remaining angle (degrees) that still counts as arrived.
    static constexpr float ArrivalAngle = 0.01f;

    bool position = true;
    bool rotation = true;
    bool scaling = true;
    bool finishedTweening = false;
    bool finishedRotating = false;
    bool overrideSensitivity = false;
    float sensitivity = 0.01f;

    // Aim at another transform; both finished flags drop until the steps run again.
    void UpdateTarget(engine::Transform* newTarget);
    // What bindings call as "UpdateTarget": an object stands for its transform.
    void UpdateTargetFromBinding(engine::Object* newTarget);
    void SetSpeed(float newSpeed) { speed = newSpeed; }
    void SetScaleSpeed(float newSpeed) { scaleSpeed = newSpeed; }
    void SetRotationSpeed(float newSpeed) { rotationSpeed = newSpeed; }

    engine::Transform* Target() const { return target.Get(); }
    float Speed() const { return speed; }
    float RotationSpeed() const { return rotationSpeed; }
    float ScaleSpeed() const { return scaleSpeed; }

    void Serialize(engine::Archive& ar) override;

protected:
    void Update() override;

private:
    void StepPosition(engine::Transform& self, const engine::Transform& goal, float dt);
    void StepRotation(engine::Transform& self, const engine::Transform& goal, float dt);
    void StepScale(engine::Transform& self, const engine::Transform& goal, float dt);

    engine::Ref<engine::Transform> target;
    float speed = 10.0f;
    float rotationSpeed = 10.0f;
    float scaleSpeed = 10.0f;
};

} // namespace Brightfen::Utility
