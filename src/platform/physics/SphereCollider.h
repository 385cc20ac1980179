#pragma once
// SphereCollider: a sphere around `center` (in the object's local space). The world radius is
// `radius` times the largest axis of the object's world scale.
#include "platform/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    glm::vec3 center{0.0f};
    float radius = 0.5f;

    glm::vec3 worldCenter() const;
    float worldRadius() const;

    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance) const override;
    Bounds bounds() const override;
    void Serialize(Archive& ar) override;
};

} // namespace engine
