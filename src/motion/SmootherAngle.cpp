#include "motion/SmootherAngle.h"

#include "platform/core/Mathf.h"
#include "platform/core/Time.h"
#include "platform/serialize/Archive.h"

SmootherAngle::SmootherAngle(float smoothTime) : smoothTime(smoothTime) {}

float SmootherAngle::Dampen(float target) {
    return Dampen(target, smoothTime);
}

float SmootherAngle::Dampen(float target, float modifiedSmoothTime) {
    // Aims at the copy of the target nearest the current value; exactly opposite turns upwards.
    current = engine::Mathf::SmoothDampAngle(current, target, velocity, modifiedSmoothTime,
                                             engine::Mathf::Infinity, engine::Time::deltaTime);
    return current;
}

void SmootherAngle::Serialize(engine::Archive& ar) {
    ar.Field("smoothTime", smoothTime);
}
