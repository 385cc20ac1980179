#pragma once
// KawaseBlurSettings: what the render pipeline's data says about the blur. The component defaults
// below are the feature's own; the game's pipeline data (content/Rendering/PipelineData.json) sets
// the values it plays with.
#include <memory>
#include <string>

#include "platform/graphics/scene/RenderPassEvent.h"

namespace engine {
class Archive;
class Material;
} // namespace engine

class KawaseBlurSettings {
public:
    engine::RenderPassEvent renderPassEvent = engine::RenderPassEvent::AfterTransparent;
    // Every step copies through this material; its shader reads the global float "_offset".
    std::shared_ptr<const engine::Material> blurMaterial;
    // The settings editor offers 2..15; the default 1 lies below that and still gives two copies.
    int blurPasses = 1;
    // Divisor of the camera target's width and height (1..4 in the editor).
    int downsample = 1;
    // Write the result back into the camera image instead of publishing it.
    bool copyToFramebuffer = false;
    std::string targetName = "_blurTexture";

    // Reads the fields by these names. Content must give a material, and passes and downsample of at
    // least 1: a zero divisor would divide by zero every frame, so it is refused where it is written.
    void Serialize(engine::Archive& ar);
};
