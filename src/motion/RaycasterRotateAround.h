#pragma once
// RaycasterRotateAround: turns `targetLook` about the vertical axis by horizontal drags, within
// angleMinMax unless disableClamp, through a smoother of the three Euler angles. A drag to the left
// (negative x) raises the angle.
//
// The smoother starts from (0, 0, 0) and smooths raw Euler degrees with no wrapping at 360, so an
// object whose world x or z tilt is not zero swings into it from zero on the first frames.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "motion/Smoother3D.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class Transform;
}
class DragInput_UI;

class RaycasterRotateAround : public engine::Behaviour {
public:
    // Required: scene data sets both. Without them the component logs once and does nothing.
    engine::Ref<engine::Transform> targetLook;
    engine::Ref<DragInput_UI> input;
    float sensitivity = 0.25f;
    bool disableClamp = false;
    glm::vec2 angleMinMax{-45.0f, 45.0f};
    Smoother3D smoother{0.25f};

    float Angle() const { return angle; }

    void Serialize(engine::Archive& ar) override;

protected:
    void Update() override;

private:
    float angle = 0.0f;
    glm::vec3 eulerAngles{0.0f};
    bool reportedMissing = false;
};
