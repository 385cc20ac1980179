/*
 * Eases a stored 2-vector towards a target, keeping value and velocity between calls so that the
 * motion carries on smoothly when the target jumps.
 */
#include "motion/Smoother2D.h"

#include "platform/core/Mathf.h"
#include "platform/core/Time.h"
#include "platform/serialize/Archive.h"

Smoother2D::Smoother2D(float smoothTime) : smoothTime(smoothTime) {}

glm::vec2 Smoother2D::Dampen(glm::vec2 target) {
    return Dampen(target, smoothTime);
}

glm::vec2 Smoother2D::Dampen(glm::vec2 target, float modifiedSmoothTime) {
    // Infinity as the maximum speed means no speed cap.
    current = engine::Mathf::SmoothDamp(current, target, velocity, modifiedSmoothTime,
                                        engine::Mathf::Infinity, engine::Time::deltaTime);
    return current;
}

void Smoother2D::Serialize(engine::Archive& ar) {
    ar.Field("smoothTime", smoothTime);
}
