#pragma once
// RaycastHit: where a ray met a collider. The collider pointer is valid for the frame of the query
// (destruction is queued to the end of the frame).
#include <glm/glm.hpp>

namespace engine {

class Collider;
class GameObject;
class Transform;

struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f}; // unit outward normal of the surface that was hit
    float distance = 0.0f;  // from the ray's origin, along its (unit) direction
    Collider* collider = nullptr;

    GameObject* gameObject() const;
    Transform* transform() const;
};

} // namespace engine
