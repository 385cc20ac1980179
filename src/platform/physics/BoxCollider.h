#pragma once
// BoxCollider: a box of `size` around `center`, both in the object's local space; it turns and
// scales with the object (an oriented box in the world).
#include <glm/gtc/quaternion.hpp>

#include "platform/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};

    glm::vec3 worldCenter() const;
    glm::vec3 worldHalfExtents() const;
    glm::quat worldRotation() const;

    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance) const override;
    Bounds bounds() const override;
    void Serialize(Archive& ar) override;
};

} // namespace engine
