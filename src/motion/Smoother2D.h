#pragma once
// Critically damped smoothing of a 2-vector towards a moving target, one step per frame.
// Passing the target is judged on the whole vector: a step that would go past it ends on it.
#include <glm/vec2.hpp>

namespace engine {
class Archive;
}

class Smoother2D {
public:
    Smoother2D() = default;
    explicit Smoother2D(float smoothTime);

    glm::vec2 Dampen(glm::vec2 target);
    glm::vec2 Dampen(glm::vec2 target, float modifiedSmoothTime);

    glm::vec2 Current() const { return current; }
    // Moves the value without touching the velocity.
    void SetCurrent(glm::vec2 value) { current = value; }
    glm::vec2 Velocity() const { return velocity; }
    float SmoothTime() const { return smoothTime; }
    void SetSmoothTime(float value) { smoothTime = value; }

    // Scene data carries the smooth time only; value and velocity always start at zero.
    void Serialize(engine::Archive& ar);

private:
    float smoothTime = 0.0f;
    glm::vec2 current{0.0f};
    glm::vec2 velocity{0.0f};
};
