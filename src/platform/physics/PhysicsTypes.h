#pragma once
// Registration of the physics components with the scene-file registry.
namespace engine {
// Collider shapes and Rigidbody; safe to call again.
void RegisterPhysicsTypes();
} // namespace engine
