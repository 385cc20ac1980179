#include "motion/SmootherAngle.h"

#include "platform/core/Mathf.h"
#include "platform/core/Time.h"

SmootherAngle::SmootherAngle(float smoothTime) : smoothTime(smoothTime) {}

float SmootherAngle::Dampen(float target) {
    return Dampen(target, smoothTime);
}

float SmootherAngle::Dampen(float target, float modifiedSmoothTime) {
    // Aim at the copy of the target nearest the current value; exactly opposite turns upwards.
    const float goal = current + engine::Mathf::DeltaAngle(current, target);
    current = engine::Mathf::SmoothDamp(current, goal, velocity, modifiedSmoothTime, engine::Mathf::Infinity,
                                        engine::Time::deltaTime);
    return current;
}
