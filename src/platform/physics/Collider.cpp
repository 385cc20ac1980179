/*
 * Keeps each collider's place in the list that queries walk, adding it on enable and removing it
 * on disable or destruction. It also holds the small lookups that lead from a hit or a collision
 * to the object and transform behind it.
 */
#include "platform/physics/Collider.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"

namespace engine {
GameObject* RaycastHit::gameObject() const {
    // A hit without a collider gives null instead of a crash.
    return collider ? collider->gameObject() : nullptr;
}
Transform* RaycastHit::transform() const {
    return collider ? collider->transform() : nullptr;
}
Transform* Collision::transform() const {
    return gameObject ? gameObject->transform() : nullptr;
}

Collider::~Collider() {
    // Covers a collider destroyed while still listed, which would otherwise leave a dangling
    // pointer in All().
    listing_.Remove(this);
}

const std::vector<Collider*>& Collider::All() {
    return ListedInCurrent<Collider>();
}

Rigidbody* Collider::attachedRigidbody() const {
    // Searched anew on each call, so a caller with many shapes on one object does better to ask
    // once.
    return gameObject()->GetComponentInParent<Rigidbody>();
}

void Collider::OnEnable() {
    listing_.Add(this);
}

void Collider::OnDisable() {
    listing_.Remove(this);
}

} // namespace engine
