/*
 * Tells the registry which component classes the scene graphics offer and under which names, along
 * with the methods that can be reached by name and the base class of the renderers. It ends by
 * registering the texture loader.
 */
#include "platform/graphics/scene/GraphicsTypes.h"

#include "platform/core/Registry.h"
#include "platform/graphics/scene/Camera.h"
#include "platform/graphics/scene/CameraBrain.h"
#include "platform/graphics/scene/LineRenderer.h"
#include "platform/graphics/scene/ParticleSystem.h"
#include "platform/graphics/scene/Renderer.h"
#include "platform/graphics/scene/ShapeRenderer.h"
#include "platform/graphics/scene/SkinnedMeshRenderer.h"
#include "platform/graphics/scene/SpriteRenderer.h"
#include "platform/graphics/scene/Texture.h"
#include "platform/graphics/scene/VirtualCamera.h"

namespace engine {

void RegisterGraphicsTypes() {
    Registry& r = Registry::Instance();
    r.Add<Camera>("Camera");
    r.Add<CameraBrain>("CameraBrain").Method("SetNextBlendTime", &CameraBrain::SetNextBlendTime);
    r.Add<VirtualCamera>("VirtualCamera");
    // Added as abstract, and ahead of the five types below that name it as their base.
    r.AddAbstract<Renderer>("Renderer");
    r.Add<ShapeRenderer>("ShapeRenderer").Base<Renderer>();
    r.Add<SpriteRenderer>("SpriteRenderer").Base<Renderer>();
    r.Add<SkinnedMeshRenderer>("SkinnedMeshRenderer").Base<Renderer>();
    r.Add<LineRenderer>("LineRenderer").Base<Renderer>();
    // Play and Stop are registered by name too, as SetNextBlendTime is for the brain.
    r.Add<ParticleSystem>("ParticleSystem")
        .Base<Renderer>()
        .Method("Play", &ParticleSystem::Play)
        .Method("Stop", &ParticleSystem::Stop);
    Texture::RegisterLoader();
}

} // namespace engine
