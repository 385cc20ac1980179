/*
 * Eases a stored float towards a target, each call spending the whole frame's delta time and
 * passing its velocity on to the next, so a second call in one frame advances it twice.
 */
#include "motion/Smoother1D.h"

#include "platform/core/Mathf.h"
#include "platform/core/Time.h"
#include "platform/serialize/Archive.h"

Smoother1D::Smoother1D(float smoothTime) : smoothTime(smoothTime) {}

float Smoother1D::Dampen(float target) {
    return Dampen(target, smoothTime);
}

float Smoother1D::Dampen(float target, float modifiedSmoothTime) {
    current = engine::Mathf::SmoothDamp(current, target, velocity, modifiedSmoothTime,
                                        engine::Mathf::Infinity, engine::Time::deltaTime);
    return current;
}

void Smoother1D::Serialize(engine::Archive& ar) {
    ar.Field("smoothTime", smoothTime);
}
