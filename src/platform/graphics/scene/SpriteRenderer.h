#pragma once
// SpriteRenderer: a textured quad of `size` world units in the object's local XY plane, centred on
// the object. Drawn in the transparent stage unless its material says otherwise.
#include <memory>

#include <glm/glm.hpp>

#include "platform/core/ColorTarget.h"
#include "platform/graphics/scene/Renderer.h"
#include "platform/graphics/scene/Texture.h"

namespace engine {

class SpriteRenderer : public Renderer, public ColorTarget {
public:
    std::shared_ptr<const Texture> sprite; // none draws the material's texture (or white)
    glm::vec2 size{1.0f, 1.0f};
    glm::vec4 color{1.0f};
    bool flipX = false;
    bool flipY = false;

    // Animation clips and tweens drive `color`.
    glm::vec4 GetAnimatedColor() const override { return color; }
    void SetAnimatedColor(const glm::vec4& rgba) override { color = rgba; }

    Bounds bounds() const override;
    void Draw(gfx::DrawList& list, const RenderView& view) const override;
    void Serialize(Archive& ar) override;

protected:
    bool DefaultTransparent() const override { return true; }
};

} // namespace engine
