#pragma once
// Registration of the scene graphics components with the scene-file registry.
namespace engine {
// Cameras, virtual cameras and the brain, renderers, particles, and the texture loader; safe to call again.
void RegisterGraphicsTypes();
} // namespace engine
