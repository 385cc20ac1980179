#pragma once
// Physics: raycasts against the enabled colliders, and collision-begin.
//
// Collision-begin runs as the frame's Physics step, after each FixedUpdate step (Install adds it).
// A pair is looked at when at least one of its two colliders has a Rigidbody (on its object or a
// parent) and the two belong to different bodies; when the shapes start to overlap (touching
// counts), every enabled component of both objects gets OnCollisionEnter once, each seeing the
// other side. The pair fires again only after it was seen apart in a later step, or after one of
// the colliders was disabled and enabled again. Objects move only by their transforms: nothing is
// pushed apart.
#include <limits>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/physics/Ray.h"
#include "platform/physics/RaycastHit.h"

namespace engine {

class Runtime;

class Physics {
public:
    static constexpr int AllLayers = ~0;
    // Every layer except 2 ("Ignore Raycast").
    static constexpr int DefaultRaycastLayers = ~(1 << 2);
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // The nearest hit along the ray, against colliders whose object's layer is in layerMask.
    // The direction need not be unit length; a zero or non-finite direction, a negative or NaN
    // distance hit nothing. Equal distances go to the collider enabled first.
    static std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                             float maxDistance = Infinity,
                                             int layerMask = DefaultRaycastLayers);
    static std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = Infinity,
                                             int layerMask = DefaultRaycastLayers);
    // Every hit, nearest first (one per collider).
    static std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                              float maxDistance = Infinity,
                                              int layerMask = DefaultRaycastLayers);

    // Whether two colliders' shapes overlap now; `point` receives a point of contact.
    static bool Overlap(const class Collider& a, const class Collider& b, glm::vec3* point = nullptr);

    // Adds the collision step to the runtime's Physics phase; idempotent per runtime.
    static void Install(Runtime& rt);
};

} // namespace engine
