#pragma once
// RotateObject: turns `target` and every object of `targetList` by the drag source's movement once
// per physics step (so the turn rate follows the physics rate; a drag that rests without ending
// keeps turning). Vertical drags turn about X, horizontal ones about Y, each optionally inverted.
//
// With clampRotation the accumulated turn (rotationAngle) must stay strictly inside clampY, and
// clamping switches normalizedInput on from the next step. The default clampY (0, 0) admits no
// value at all, so a clamped RotateObject with default limits never turns.
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "motion/Space.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class Transform;
}
class DragInput_UI;

class RotateObject : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> target;
    // Unset elements are skipped.
    std::vector<engine::Ref<engine::Transform>> targetList;
    float sensitivity = 1.0f;
    // Required: scene data sets it. Without it the component logs once and does nothing.
    engine::Ref<DragInput_UI> input;
    bool normalizedInput = false;
    bool clampRotation = false;
    bool x = true;
    bool y = true;
    bool _x = false;
    bool _y = false;
    Space space = Space::World;
    glm::vec2 clampY{0.0f, 0.0f};
    float rotationAngle = 0.0f;

    void Serialize(engine::Archive& ar) override;

protected:
    void FixedUpdate() override;

private:
    void TurnAll(const glm::vec3& axis, float degrees);
    void Turn(engine::Transform& t, const glm::vec3& axis, float degrees) const;

    bool reportedMissing = false;
};
