#pragma once
// Smoothing of a rotation quaternion as four independent floats (x, y, z, w).
// Candidly: the result is not normalised, and nothing picks the nearer of q and -q, so a target
// with flipped signs (the same rotation) makes the value swing through non-unit quaternions.
// Callers that need a unit rotation normalise the result themselves. The value is read from
// Dampen's result; there is deliberately no getter.
#include <array>
#include <glm/gtc/quaternion.hpp>

#include "motion/Smoother1D.h"

namespace engine {
class Archive;
}

class Smoother4D {
public:
    Smoother4D() = default;
    explicit Smoother4D(float smoothTime);

    glm::quat Dampen(const glm::quat& target);
    glm::quat Dampen(const glm::quat& target, float modifiedSmoothTime);

    // Writes all four components and the inner smoothers' values; their velocities are kept.
    void SetCurrent(const glm::quat& value);
    float SmoothTime() const { return smoothTime; }
    void SetSmoothTime(float value) { smoothTime = value; }

    // Scene data carries the smooth time only; value and velocity always start at zero.
    void Serialize(engine::Archive& ar);

private:
    float smoothTime = 0.0f;
    glm::quat _current{0.0f, 0.0f, 0.0f, 0.0f};
    // x, y, z, w. Their own smooth times stay 0 and are never used: every step passes ours.
    std::array<Smoother1D, 4> smoother{};
};
