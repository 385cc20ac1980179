/*
 * Implements scalar clamping and wrapping, the spring step behind the smooth-damp functions, and
 * quaternion blending and aiming. The 2D and 3D smooth-damp calls share one template, while the
 * scalar one repeats the step with its own overshoot test. Angle smoothing reduces to the scalar
 * step, and Slerp hands nearly equal rotations to Nlerp. The only state carried between steps is
 * the velocity the caller passes in by reference.
 */
#include "platform/core/Mathf.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

namespace engine {

float Mathf::Clamp(float value, float min, float max) {
    return value < min ? min : (value > max ? max : value);
}

float Mathf::Clamp01(float value) {
    return Clamp(value, 0.0f, 1.0f);
}

float Mathf::Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}

float Mathf::Repeat(float t, float length) {
    // Since floor rounds down, negatives wrap upwards too: t = -30 with length 360 gives -30 + 360
    // = 330. length must not be zero, as it divides.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float Mathf::DeltaAngle(float current, float target) {
    float r = Repeat(target - current, 360.0f);
    // From 10 to 350 the wrapped difference is 340, which becomes -20, the shorter way round.
    // Exactly 180 is not above the limit and stays positive.
    if (r > 180.0f) r -= 360.0f;
    return r;
}

namespace {

// Spring rate and decay factor for one step, both derived from the smooth time.
struct Spring {
    float omega;
    float k;
};

Spring SpringFor(float smoothTime, float deltaTime) {
    const float t = std::max(Mathf::MinSmoothTime, smoothTime);
    const float omega = 2.0f / t;
    const float x = omega * deltaTime;
    // A rational approximation of exp(-x), the decay over the step. With smoothTime 0.5 and
    // deltaTime 0.1, omega is 4 and x is 0.4, giving about 0.67. A step of 0 gives exactly 1, so
    // nothing decays.
    return {omega, 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x)};
}

template <class V>
V SmoothDampVector(V current, V target, V& velocity, float smoothTime, float maxSpeed, float deltaTime) {
    deltaTime = std::max(0.0f, deltaTime);
    const Spring s = SpringFor(smoothTime, deltaTime);
    const float maxChange = std::max(0.0f, maxSpeed) * std::max(Mathf::MinSmoothTime, smoothTime);

    V change = current - target;
    const float length = glm::length(change);
    // Scaling the whole offset keeps its direction. maxChange is never negative, so length is
    // above zero whenever this divides; an infinite limit never gets here.
    if (length > maxChange) change *= maxChange / length;
    const V goal = current - change;

    const V temp = (velocity + s.omega * change) * deltaTime;
    velocity = (velocity - s.omega * temp) * s.k;
    V out = goal + (change + temp) * s.k;

    // The dot product is positive when out lies beyond target as seen from current. The test uses
    // the real target, not goal, which may be a nearer point when the speed limit applies.
    if (glm::dot(target - current, out - target) > 0.0f) {
        out = target;
        velocity = V(0.0f);
    }
    return out;
}

} // namespace

float Mathf::SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
    deltaTime = std::max(0.0f, deltaTime);
    const Spring s = SpringFor(smoothTime, deltaTime);
    const float maxChange = std::max(0.0f, maxSpeed) * std::max(MinSmoothTime, smoothTime);

    const float change = Clamp(current - target, -maxChange, maxChange);
    // Equals target unless the offset was clamped. From 0 towards 10 with maxSpeed 4 and
    // smoothTime 0.5, maxChange is 2, change is -2 and the spring aims at 2 for this step.
    const float goal = current - change;

    const float temp = (velocity + s.omega * change) * deltaTime;
    velocity = (velocity - s.omega * temp) * s.k;
    float out = goal + (change + temp) * s.k;

    // Approaching from below, passing means ending above the target, and the other way round;
    // equality on both sides also lands here, which pins a settled value to the target.
    if ((target - current > 0.0f) == (out > target)) {
        out = target;
        velocity = 0.0f;
    }
    return out;
}

glm::vec2 Mathf::SmoothDamp(glm::vec2 current, glm::vec2 target, glm::vec2& velocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
    return SmoothDampVector(current, target, velocity, smoothTime, maxSpeed, deltaTime);
}

glm::vec3 Mathf::SmoothDamp(glm::vec3 current, glm::vec3 target, glm::vec3& velocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
    return SmoothDampVector(current, target, velocity, smoothTime, maxSpeed, deltaTime);
}

float Mathf::SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                             float deltaTime) {
    // Moves the target next to current before the step: from 10 towards 350 the spring aims at -10
    // and does not go the long way up.
    return SmoothDamp(current, current + DeltaAngle(current, target), velocity, smoothTime, maxSpeed,
                      deltaTime);
}

glm::quat Mathf::Nlerp(const glm::quat& a, const glm::quat& b, float t) {
    t = Clamp01(t);
    // A quaternion and its negation are the same rotation, so flipping the sign changes only the
    // path.
    const glm::quat to = glm::dot(a, b) < 0.0f ? -b : b;
    const glm::quat mixed(a.w + (to.w - a.w) * t, a.x + (to.x - a.x) * t, a.y + (to.y - a.y) * t,
                          a.z + (to.z - a.z) * t);
    const float length = glm::length(mixed);
    // Written as a negated comparison so that a NaN length also takes this exit.
    if (!(length > 1e-8f)) return glm::normalize(b);
    return mixed / length;
}

glm::quat Mathf::Slerp(const glm::quat& a, const glm::quat& b, float t) {
    t = Clamp01(t);
    float cosTheta = glm::dot(a, b);
    glm::quat to = b;
    if (cosTheta < 0.0f) {
        // After the flip the dot product of a and to is not negative, so Nlerp below will not flip
        // it again.
        to = -b;
        cosTheta = -cosTheta;
    }
    // Close rotations: the arc is nearly straight and sin(theta) would lose all precision.
    if (cosTheta > 0.9995f) return Nlerp(a, to, t);
    const float theta = std::acos(std::min(cosTheta, 1.0f));
    const float sinTheta = std::sin(theta);
    // The weights move at constant angular speed: t = 0 gives 1 and 0, and t = 0.5 gives two equal
    // weights.
    const float wa = std::sin((1.0f - t) * theta) / sinTheta;
    const float wb = std::sin(t * theta) / sinTheta;
    return glm::normalize(a * wa + to * wb);
}

glm::quat Mathf::LookRotation(glm::vec3 forward, glm::vec3 up, const glm::quat& fallback) {
    const float forwardLength = glm::length(forward);
    // Tested before the division below; NaN lengths return the fallback too.
    if (!(forwardLength > 1e-6f)) return fallback;
    const glm::vec3 f = forward / forwardLength;

    glm::vec3 right = glm::cross(up, f);
    if (!(glm::length(right) > 1e-6f)) {
        // Looking straight along up: any up at right angles will do; pick a stable one.
        const glm::vec3 alternative =
            std::abs(f.z) < 0.9f ? glm::vec3(0.0f, 0.0f, 1.0f) : glm::vec3(1.0f, 0.0f, 0.0f);
        // With forward at +Y and the default up, the alternative is +Z, so right becomes -X and
        // trueUp +Z. The switch to +X when f is near the Z axis keeps this cross product from
        // vanishing as well.
        right = glm::cross(alternative, f);
    }
    right = glm::normalize(right);
    const glm::vec3 trueUp = glm::cross(f, right);
    // The columns are the images of local X, Y and Z. The cross product order above makes them
    // right-handed, which the conversion to a quaternion needs.
    return glm::normalize(glm::quat_cast(glm::mat3(right, trueUp, f)));
}

glm::quat Mathf::LookAtRotation(glm::vec3 position, glm::vec3 targetPoint, glm::vec3 up,
                                const glm::quat& fallback) {
    return LookRotation(targetPoint - position, up, fallback);
}

} // namespace engine
