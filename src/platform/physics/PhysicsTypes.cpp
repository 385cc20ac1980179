/*
 * Enters the collider shapes and Rigidbody in the shared Registry under their names; Collider goes
 * in as abstract, ahead of the two shapes that name it as base.
 */
#include "platform/physics/PhysicsTypes.h"

#include "platform/core/Registry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace engine {

void RegisterPhysicsTypes() {
    Registry& r = Registry::Instance();
    r.AddAbstract<Collider>("Collider");
    r.Add<SphereCollider>("SphereCollider").Base<Collider>();
    r.Add<BoxCollider>("BoxCollider").Base<Collider>();
    r.Add<Rigidbody>("Rigidbody");
}

} // namespace engine
