/*
 * Draws a centred quad whose corners bounds also measures in world space. The tint comes from the
 * material and the sprite's own colour, while flipping changes only texture coordinates, so it
 * never affects the bounds.
 */
#include "platform/graphics/scene/SpriteRenderer.h"

#include "platform/core/Transform.h"
#include "platform/graphics/model/Shapes.h"
#include "platform/graphics/scene/RenderPipeline.h"
#include "platform/serialize/Archive.h"

namespace engine {

Bounds SpriteRenderer::bounds() const {
    const glm::mat4& m = transform()->localToWorldMatrix();
    const glm::vec2 h = size * 0.5f;
    Bounds b(glm::vec3(m * glm::vec4(-h.x, -h.y, 0.0f, 1.0f)), glm::vec3(0.0f));
    for (glm::vec2 c : {glm::vec2(h.x, -h.y), glm::vec2(-h.x, h.y), h})
        b.Encapsulate(glm::vec3(m * glm::vec4(c, 0.0f, 1.0f)));
    return b;
}

void SpriteRenderer::Draw(gfx::DrawList& list, const RenderView& view) const {
    const glm::vec4 tint = BindMaterial(list, view) * color;
    if (sprite && view.pipeline) {
        const Material* m = activeMaterial();
        // Follows BindMaterial so that the sprite's texture takes the place of the material's. The
        // blend mode still comes from the material, or is Alpha without one.
        list.SetMaterial(view.pipeline->TextureFor(sprite), m ? m->blend : gfx::BlendMode::Alpha);
    }
    gfx::Rect uv = gfx::kFullUv;
    // Starting at 1 with width -1 mirrors the picture. The flipY line keeps the x values set here,
    // so both flags together give {1, 1, -1, -1}.
    if (flipX) uv = {1.0f, uv.y, -1.0f, uv.height};
    if (flipY) uv = {uv.x, 1.0f, uv.width, -1.0f};
    const gfx::Rect rect{-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
    gfx::Shapes::AddSprite(list, transform()->localToWorldMatrix(), rect, uv, gfx::Color32::FromFloat(tint));
}

void SpriteRenderer::Serialize(Archive& ar) {
    Renderer::Serialize(ar);
    ar.Field("sprite", sprite);
    ar.Field("size", size);
    ar.Field("color", color);
    ar.Field("flipX", flipX);
    ar.Field("flipY", flipY);
}

} // namespace engine
