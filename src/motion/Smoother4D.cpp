/*
 * Eases a quaternion by running four float smoothers side by side, one per component, and gathers
 * their results into _current.
 */
#include "motion/Smoother4D.h"

#include "platform/serialize/Archive.h"

Smoother4D::Smoother4D(float smoothTime) : smoothTime(smoothTime) {}

glm::quat Smoother4D::Dampen(const glm::quat& target) {
    return Dampen(target, smoothTime);
}

glm::quat Smoother4D::Dampen(const glm::quat& target, float modifiedSmoothTime) {
    // The order x, y, z, w ties each component to its own velocity and has to match SetCurrent; a
    // mismatch would start one component from another's value.
    _current.x = smoother[0].Dampen(target.x, modifiedSmoothTime);
    _current.y = smoother[1].Dampen(target.y, modifiedSmoothTime);
    _current.z = smoother[2].Dampen(target.z, modifiedSmoothTime);
    _current.w = smoother[3].Dampen(target.w, modifiedSmoothTime);
    return _current;
}

void Smoother4D::SetCurrent(const glm::quat& value) {
    _current = value;
    smoother[0].SetCurrent(value.x);
    smoother[1].SetCurrent(value.y);
    smoother[2].SetCurrent(value.z);
    smoother[3].SetCurrent(value.w);
}

void Smoother4D::Serialize(engine::Archive& ar) {
    ar.Field("smoothTime", smoothTime);
}
