/*
 * Answers ray queries and bounds for a sphere in world space. Both work out the centre and radius
 * from the transform on each call, so nothing here has to be refreshed after the object moves.
 */
#include "platform/physics/SphereCollider.h"

#include <cmath>

#include "platform/core/Transform.h"
#include "platform/serialize/Archive.h"

namespace engine {

glm::vec3 SphereCollider::worldCenter() const {
    return transform()->TransformPoint(center);
}

float SphereCollider::worldRadius() const {
    const glm::vec3 s = glm::abs(transform()->lossyScale());
    return std::abs(radius) * std::max(s.x, std::max(s.y, s.z));
}

std::optional<RaycastHit> SphereCollider::Raycast(const Ray& ray, float maxDistance) const {
    const glm::vec3 c = worldCenter();
    const float r = worldRadius();
    const glm::vec3 m = ray.origin - c;
    const float b = glm::dot(m, ray.direction);
    const float cc = glm::dot(m, m) - r * r;
    if (cc <= 0.0f) return std::nullopt; // starts inside
    if (b > 0.0f) return std::nullopt;   // points away
    const float disc = b * b - cc;
    if (disc < 0.0f) return std::nullopt;
    // Nearer root of t*t + 2*b*t + cc = 0, a form that needs a unit direction: centre 5 ahead with
    // radius 1 gives b = -5, cc = 24, disc = 1, t = 4.
    const float t = -b - std::sqrt(disc);
    if (t < 0.0f || t > maxDistance) return std::nullopt;
    RaycastHit hit;
    hit.distance = t;
    hit.point = ray.GetPoint(t);
    // With a zero radius, hit.point - c may have no length to normalize, so the normal faces back
    // along the ray.
    hit.normal = r > 0.0f ? glm::normalize(hit.point - c) : -ray.direction;
    hit.collider = const_cast<SphereCollider*>(this);
    return hit;
}

Bounds SphereCollider::bounds() const {
    return Bounds(worldCenter(), glm::vec3(2.0f * worldRadius()));
}

void SphereCollider::Serialize(Archive& ar) {
    Collider::Serialize(ar);
    ar.Field("center", center);
    ar.Field("radius", radius);
}

} // namespace engine
