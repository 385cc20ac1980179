#pragma once
// ShapeRenderer: a flat filled shape in the object's local XY plane, centred on the object: a
// rectangle or rounded rectangle of `size`, an ellipse filling `size`, or a polygon through
// `points` (local units, any winding, may be concave). Characters and props are built from these.
// Colour is `color` times the material's colour; a material texture spans the shape's box.
#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/ColorTarget.h"
#include "platform/graphics/scene/Renderer.h"
#include "platform/graphics/scene/ShapeType.h"

namespace engine {

class ShapeRenderer : public Renderer, public ColorTarget {
public:
    ShapeType shape = ShapeType::Rectangle;
    glm::vec2 size{1.0f, 1.0f};
    float cornerRadius = 0.1f; // rounded rectangle; at most half the shorter side
    // Bounds of what a file may ask for: the outline is made again every frame, and a polygon is cut into
    // triangles in time that grows with the square of its points. Level one's largest polygon has 12.
    static constexpr int kMaxSegments = 1024;
    static constexpr std::size_t kMaxPoints = 1024;
    int segments = 32; // ellipse outline; per corner (divided by 4) for rounded rectangles; 1..kMaxSegments
    std::vector<glm::vec2> points; // polygon outline, at most kMaxPoints
    glm::vec4 color{1.0f};

    // Animation clips and tweens drive `color`.
    glm::vec4 GetAnimatedColor() const override { return color; }
    void SetAnimatedColor(const glm::vec4& rgba) override { color = rgba; }

    Bounds bounds() const override;
    void Draw(gfx::DrawList& list, const RenderView& view) const override;
    void Serialize(Archive& ar) override;

private:
    // The polygon's triangles, cut once for the points they were cut from (points may change in code).
    mutable std::vector<glm::vec2> cutPoints_;
    mutable std::vector<std::uint32_t> cutTriangles_;
};

} // namespace engine
