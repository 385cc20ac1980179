#pragma once
// Collider: the base of the shapes that raycasts hit and that report collision-begin. Colliders use
// their object's layer. An enabled collider on an active object takes part; the runtime keeps the
// list of them in enabling order, so queries never walk the scene.
#include <optional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Listing.h"
#include "platform/graphics/scene/Bounds.h"
#include "platform/physics/Ray.h"
#include "platform/physics/RaycastHit.h"

namespace engine {

class Rigidbody;

class Collider : public Behaviour {
public:
    ~Collider() override;

    // The first surface hit by `ray` (unit direction) within maxDistance. A ray that starts inside
    // the shape does not hit it (it never crosses the surface from outside).
    virtual std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance) const = 0;
    // The world-space box around the shape.
    virtual Bounds bounds() const = 0;

    // The Rigidbody on this object or the nearest parent; none for static scenery.
    Rigidbody* attachedRigidbody() const;

    // Enabled colliders on active objects of the current runtime, in the order they were enabled.
    static const std::vector<Collider*>& All();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Listing<Collider> listing_;
};

} // namespace engine
