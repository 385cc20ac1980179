/*
 * Filters collisions by layer and reparents what passes, so the child list is the only record of
 * what was caught and disabling simply walks it.
 */
#include "behaviours/SetParentOnCollided.h"

#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collision.h"
#include "platform/serialize/Archive.h"

void SetParentOnCollided::Serialize(engine::Archive& ar) {
    Behaviour::Serialize(ar);
    ar.Field("collisionLayer", collisionLayer);
}

void SetParentOnCollided::OnCollisionEnter(const engine::Collision& collision) {
    engine::GameObject* other = collision.gameObject;
    if (!other) return;
    const int layer = engine::Layers::NameToLayer(collisionLayer);
    // A negative index means the name matched no layer.
    if (layer < 0 || other->layer() != layer) return;
    engine::Transform* catcher = transform();
    // An object that carries the catcher cannot also hang below it.
    if (catcher->IsChildOf(other->transform())) return;
    other->transform()->SetParent(catcher, true);
}

void SetParentOnCollided::OnDisable() {
    engine::Transform* t = transform();
    // Covers direct children and leaves them attached; enabling this component does not show them
    // again.
    for (int i = 0; i < t->childCount(); ++i)
        t->GetChild(i)->gameObject()->SetActive(false);
}
