#pragma once
// Critically damped smoothing of a 3-vector towards a moving target, one step per frame.
// Passing the target is judged on the whole vector: a step that would go past it ends on it.
#include <glm/vec3.hpp>

namespace engine {
class Archive;
}

class Smoother3D {
public:
    Smoother3D() = default;
    explicit Smoother3D(float smoothTime);

    glm::vec3 Dampen(glm::vec3 target);
    glm::vec3 Dampen(glm::vec3 target, float modifiedSmoothTime);

    glm::vec3 Current() const { return current; }
    // Moves the value without touching the velocity.
    void SetCurrent(glm::vec3 value) { current = value; }
    glm::vec3 Velocity() const { return velocity; }
    float SmoothTime() const { return smoothTime; }
    void SetSmoothTime(float value) { smoothTime = value; }

    // Scene data carries the smooth time only; value and velocity always start at zero.
    void Serialize(engine::Archive& ar);

private:
    float smoothTime = 0.0f;
    glm::vec3 current{0.0f};
    glm::vec3 velocity{0.0f};
};
