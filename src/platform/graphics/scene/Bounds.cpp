/*
 * Stores a box as centre and half-size, and makes edits that are easier on corners by deriving min
 * and max, changing them and converting back.
 */
#include "platform/graphics/scene/Bounds.h"

namespace engine {

Bounds Bounds::FromMinMax(const glm::vec3& min, const glm::vec3& max) {
    Bounds b;
    b.SetMinMax(min, max);
    return b;
}

void Bounds::SetMinMax(const glm::vec3& min, const glm::vec3& max) {
    center_ = (min + max) * 0.5f;
    extents_ = (max - min) * 0.5f;
}

void Bounds::Encapsulate(const glm::vec3& point) {
    // Both new corners are computed before SetMinMax writes: 0..2 grown to 5 becomes centre 2.5,
    // extents 2.5.
    SetMinMax(glm::min(min(), point), glm::max(max(), point));
}

void Bounds::Encapsulate(const Bounds& other) {
    SetMinMax(glm::min(min(), other.min()), glm::max(max(), other.max()));
}

void Bounds::Expand(float amount) {
    extents_ += glm::vec3(amount * 0.5f);
}

bool Bounds::Contains(const glm::vec3& p) const {
    const glm::vec3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

bool Bounds::Intersects(const Bounds& o) const {
    const glm::vec3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
    // Boxes must overlap on all three axes; merely touching faces count.
    return a0.x <= b1.x && b0.x <= a1.x && a0.y <= b1.y && b0.y <= a1.y && a0.z <= b1.z && b0.z <= a1.z;
}

} // namespace engine
