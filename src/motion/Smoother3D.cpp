/*
 * Eases a stored 3-vector towards a target through one value and one velocity that persist between
 * calls; both Dampen forms share them, so changing the smooth time midway keeps the motion going.
 */
#include "motion/Smoother3D.h"

#include "platform/core/Mathf.h"
#include "platform/core/Time.h"
#include "platform/serialize/Archive.h"

Smoother3D::Smoother3D(float smoothTime) : smoothTime(smoothTime) {}

glm::vec3 Smoother3D::Dampen(glm::vec3 target) {
    return Dampen(target, smoothTime);
}

glm::vec3 Smoother3D::Dampen(glm::vec3 target, float modifiedSmoothTime) {
    current = engine::Mathf::SmoothDamp(current, target, velocity, modifiedSmoothTime,
                                        engine::Mathf::Infinity, engine::Time::deltaTime);
    return current;
}

void Smoother3D::Serialize(engine::Archive& ar) {
    ar.Field("smoothTime", smoothTime);
}
