#pragma once
// SetOrientation: makes `obj` follow `target`'s world pose through two smoothers (position as a
// vector, rotation as four independent quaternion components), can switch itself off after a
// while, and puts `target` back where it stood at creation when switched off.
//
// The 4D smoother's result is not unit length (and passes near zero when the target's signs flip);
// it is normalised before it becomes obj's rotation, and a result too short to name a rotation
// leaves obj's rotation as it was.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "motion/Smoother3D.h"
#include "motion/Smoother4D.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class Transform;
}

class SetOrientation : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> obj;
    engine::Ref<engine::Transform> target;
    Smoother3D positionSmoothers{0.5f};
    Smoother4D rotationSmoothers{0.5f};
    bool autoDisable = false;
    float autoDisableDuration = 2.0f;
    bool resetTargetOnDisable = true;

    // Puts obj on target's pose at once (both must be set; otherwise nothing happens).
    void DirectChange();

    float Timer() const { return timer; }

    void Serialize(engine::Archive& ar) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    void SeedSmoothers();

    glm::vec3 savedStartPos{0.0f};
    glm::quat savedStartRot{0.0f, 0.0f, 0.0f, 0.0f};
    // Whether a pose was saved at creation: without one there is nothing to put back.
    bool hasSavedPose = false;
    float timer = 0.0f;
};
