#pragma once
// Collision: what OnCollisionEnter receives. Seen from the receiving object: `collider` and
// `gameObject` are the other side of the contact. Pointers are valid during the call.
#include <glm/glm.hpp>

namespace engine {

class Collider;
class GameObject;
class Transform;

struct Collision {
    Collider* collider = nullptr;     // the other object's collider
    GameObject* gameObject = nullptr; // the other object
    glm::vec3 point{0.0f};            // a world point where the two shapes touch

    Transform* transform() const;
};

} // namespace engine
