#pragma once
// Small float helpers the game and the runtime share: clamps, angle wrapping, the standard
// critically damped smooth-damp step and a few rotation helpers. All pure functions; nothing
// here reads the clock (callers pass the time step), nothing allocates.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <limits>

#include "platform/core/Time.h"

namespace engine {

struct Mathf {
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static constexpr float PI = 3.14159265358979323846f;
    // Smooth times below this behave as this, so a zero smooth time means "almost at once" rather
    // than a division by zero.
    static constexpr float MinSmoothTime = 0.0001f;

    static float Clamp(float value, float min, float max);
    static float Clamp01(float value);
    // Interpolation with t clamped to [0, 1].
    static float Lerp(float a, float b, float t);

    // t wrapped into [0, length]: t - floor(t / length) * length, clamped to the range so that
    // rounding can never leave it.
    static float Repeat(float t, float length);
    // Shortest signed difference from current to target in degrees, in (-180, 180]. A difference
    // of exactly 180 (or -180) comes out as +180.
    static float DeltaAngle(float current, float target);

    // One step of a critically damped spring from current towards target.
    //  - velocity is read and written; callers keep it between frames.
    //  - smoothTime is roughly the time to reach the target; below MinSmoothTime counts as
    //    MinSmoothTime.
    //  - maxSpeed limits how far the spring may be pulled per step (the distance to the target
    //    is clamped to maxSpeed * smoothTime); pass Infinity for no limit. Negative counts as 0.
    //  - a step that would pass the target ends exactly on it with zero velocity.
    //  - deltaTime defaults to the current frame's; a step of 0 leaves the value where it is.
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime,
                            float maxSpeed = Infinity, float deltaTime = Time::deltaTime);
    // The same step per component with one spring rate; the speed limit clamps the length of the
    // offset, and passing the target is judged on the whole vector (dot product).
    static glm::vec2 SmoothDamp(glm::vec2 current, glm::vec2 target, glm::vec2& velocity, float smoothTime,
                                float maxSpeed = Infinity, float deltaTime = Time::deltaTime);
    static glm::vec3 SmoothDamp(glm::vec3 current, glm::vec3 target, glm::vec3& velocity, float smoothTime,
                                float maxSpeed = Infinity, float deltaTime = Time::deltaTime);
    // The scalar step towards the copy of target (in degrees) nearest current, by DeltaAngle.
    // The result is not wrapped: from 350 towards 10 it settles near 370.
    static float SmoothDampAngle(float current, float target, float& velocity, float smoothTime,
                                 float maxSpeed = Infinity, float deltaTime = Time::deltaTime);

    // Normalised linear interpolation of rotations, t clamped to [0, 1]. The target is negated
    // first when the two lie in opposite hemispheres, so the turn takes the shorter way and the
    // blend never passes through a zero-length quaternion.
    static glm::quat Nlerp(const glm::quat& a, const glm::quat& b, float t);
    // Spherical interpolation along the shorter arc, t clamped to [0, 1]; falls back to Nlerp
    // for nearly equal rotations. The result is unit length.
    static glm::quat Slerp(const glm::quat& a, const glm::quat& b, float t);

    // The rotation that turns the local +Z axis onto forward and keeps local +Y as close to up as
    // it can. A forward of (almost) zero length returns fallback; a forward parallel to up picks
    // another up so the result is still a proper rotation.
    static glm::quat LookRotation(glm::vec3 forward, glm::vec3 up = glm::vec3(0.0f, 1.0f, 0.0f),
                                  const glm::quat& fallback = glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // The rotation of an object at position whose forward axis points at targetPoint.
    static glm::quat LookAtRotation(glm::vec3 position, glm::vec3 targetPoint,
                                    glm::vec3 up = glm::vec3(0.0f, 1.0f, 0.0f),
                                    const glm::quat& fallback = glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
};

} // namespace engine
