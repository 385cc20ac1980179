#include "platform/physics/Collider.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"

namespace engine {
namespace {
std::vector<Collider*>& Registry() {
    // Never destroyed: components that outlive static destruction may still unregister.
    static auto* all = new std::vector<Collider*>();
    return *all;
}
} // namespace

GameObject* RaycastHit::gameObject() const { return collider ? collider->gameObject() : nullptr; }
Transform* RaycastHit::transform() const { return collider ? collider->transform() : nullptr; }
Transform* Collision::transform() const { return gameObject ? gameObject->transform() : nullptr; }

Collider::~Collider() { Unregister(); }

const std::vector<Collider*>& Collider::All() { return Registry(); }

Rigidbody* Collider::attachedRigidbody() const { return gameObject()->GetComponentInParent<Rigidbody>(); }

void Collider::OnEnable() {
    if (registered_) return;
    Registry().push_back(this);
    registered_ = true;
}

void Collider::OnDisable() { Unregister(); }

void Collider::Unregister() {
    if (!registered_) return;
    auto& all = Registry();
    all.erase(std::find(all.begin(), all.end(), this));
    registered_ = false;
}

} // namespace engine
