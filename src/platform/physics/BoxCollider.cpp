/*
 * Places a box in the world from its object's transform and answers ray and bounds queries against
 * it. Nothing is cached: centre, half sizes and rotation are worked out from the transform on each
 * call, so a moved object is seen at once.
 */
#include "platform/physics/BoxCollider.h"

#include <cmath>
#include <limits>

#include "platform/core/Transform.h"
#include "platform/serialize/Archive.h"

namespace engine {

glm::vec3 BoxCollider::worldCenter() const {
    return transform()->TransformPoint(center);
}
glm::vec3 BoxCollider::worldHalfExtents() const {
    // The absolute value keeps half sizes positive under a mirrored scale: size 2 at scale -3
    // gives 3.
    return glm::abs(size * transform()->lossyScale()) * 0.5f;
}
glm::quat BoxCollider::worldRotation() const {
    return transform()->rotation();
}

std::optional<RaycastHit> BoxCollider::Raycast(const Ray& ray, float maxDistance) const {
    // Slab test in the box's own frame.
    const glm::quat q = worldRotation();
    const glm::quat inv = glm::inverse(q);
    const glm::vec3 h = worldHalfExtents();
    const glm::vec3 o = inv * (ray.origin - worldCenter());
    // Only rotated, not scaled, so a unit direction stays unit length and the t values below are
    // world distances.
    const glm::vec3 d = inv * ray.direction;
    if (std::abs(o.x) <= h.x && std::abs(o.y) <= h.y && std::abs(o.z) <= h.z) return std::nullopt; // inside
    float tEnter = -std::numeric_limits<float>::infinity();
    float tExit = std::numeric_limits<float>::infinity();
    int enterAxis = -1;
    float enterSign = 0.0f;
    for (int i = 0; i < 3; ++i) {
        // The ray runs parallel to this pair of faces: it misses if it starts outside them, and
        // otherwise they set no limit.
        if (std::abs(d[i]) < 1e-12f) {
            if (std::abs(o[i]) > h[i]) return std::nullopt;
            continue;
        }
        // With h = 1, o = 3 and d = -1, t1 is 4 and t2 is 2; the swap makes 2 the entry, through
        // the +h face.
        float t1 = (-h[i] - o[i]) / d[i];
        float t2 = (h[i] - o[i]) / d[i];
        float sign = -1.0f; // entering through the -h face
        if (t1 > t2) {
            std::swap(t1, t2);
            sign = 1.0f;
        }
        // The ray is inside the box only once it has entered all three slabs, so the latest entry
        // is the hit and its axis gives the normal.
        if (t1 > tEnter) {
            tEnter = t1;
            enterAxis = i;
            enterSign = sign;
        }
        tExit = std::min(tExit, t2);
        if (tEnter > tExit) return std::nullopt;
    }
    // A negative tEnter means the box lies behind the origin.
    if (enterAxis < 0 || tEnter < 0.0f || tEnter > maxDistance) return std::nullopt;
    glm::vec3 n(0.0f);
    n[enterAxis] = enterSign;
    RaycastHit hit;
    hit.distance = tEnter;
    hit.point = ray.GetPoint(tEnter);
    hit.normal = glm::normalize(q * n);
    // RaycastHit holds a non-const pointer, while this query is const.
    hit.collider = const_cast<BoxCollider*>(this);
    return hit;
}

Bounds BoxCollider::bounds() const {
    // The world box around the oriented box: each world axis gets the sum of the projected half sizes.
    const glm::mat3 r = glm::mat3_cast(worldRotation());
    const glm::vec3 h = worldHalfExtents();
    glm::vec3 e(0.0f);
    // r[i] is the box's i-th axis in world space. A box with half sizes of 1 turned 45 degrees
    // about z reaches 0.707 + 0.707 = 1.414 along x and y.
    for (int i = 0; i < 3; ++i)
        e += glm::abs(r[i]) * h[i];
    return Bounds(worldCenter(), e * 2.0f);
}

void BoxCollider::Serialize(Archive& ar) {
    Collider::Serialize(ar);
    ar.Field("center", center);
    ar.Field("size", size);
}

} // namespace engine
