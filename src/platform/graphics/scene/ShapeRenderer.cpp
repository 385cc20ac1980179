/*
 * Draws a flat shape lying in its transform's local z = 0 plane and works out the world box around
 * it. bounds() and Draw each derive the geometry from the same size or points and the same matrix,
 * so a change to a shape's extent has to be made in both.
 */
#include "platform/graphics/scene/ShapeRenderer.h"

#include <algorithm>

#include "platform/core/Transform.h"
#include "platform/graphics/model/Shapes.h"
#include "platform/serialize/Archive.h"

namespace engine {

Bounds ShapeRenderer::bounds() const {
    const glm::mat4& m = transform()->localToWorldMatrix();
    glm::vec2 lo = -size * 0.5f, hi = size * 0.5f;
    if (shape == ShapeType::Polygon) {
        if (points.empty()) return Bounds(transform()->position(), glm::vec3(0.0f));
        // Starting from the first point instead of zero keeps the box tight away from the origin:
        // (2,1), (5,3), (4,6) give lo (2,1) and hi (5,6).
        lo = hi = points[0];
        for (const glm::vec2& p : points) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
    }
    Bounds b(glm::vec3(m * glm::vec4(lo, 0.0f, 1.0f)), glm::vec3(0.0f));
    // Any corner can become the extreme once rotated: a 2x2 square turned 45 degrees reaches about
    // 1.41 along x, not 1.
    for (glm::vec2 c : {glm::vec2(hi.x, lo.y), glm::vec2(lo.x, hi.y), hi})
        b.Encapsulate(glm::vec3(m * glm::vec4(c, 0.0f, 1.0f)));
    return b;
}

void ShapeRenderer::Draw(gfx::DrawList& list, const RenderView& view) const {
    const glm::vec4 tint = BindMaterial(list, view) * color;
    const gfx::Color32 c = gfx::Color32::FromFloat(tint);
    const glm::mat4& model = transform()->localToWorldMatrix();
    const gfx::Rect rect{-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
    switch (shape) {
    case ShapeType::Rectangle:
        gfx::Shapes::AddRect(list, model, rect, c);
        break;
    case ShapeType::RoundedRectangle:
        // Each corner gets a quarter of the segments, at least one: 32 gives 8, 3 gives 1.
        gfx::Shapes::AddRoundedRect(list, model, rect, cornerRadius, std::max(1, segments / 4), c);
        break;
    case ShapeType::Ellipse:
        gfx::Shapes::AddEllipse(list, model, glm::vec2(0.0f), size * 0.5f, std::max(3, segments), c);
        break;
    case ShapeType::Polygon:
        // Compared by value, so triangulation runs again only when the points differ from those
        // last cut.
        if (points != cutPoints_) {
            cutPoints_ = points;
            gfx::Shapes::TriangulatePolygon(points, cutTriangles_);
        }
        gfx::Shapes::AddTriangles(list, model, points, cutTriangles_, c);
        break;
    }
}

void ShapeRenderer::Serialize(Archive& ar) {
    Renderer::Serialize(ar);
    ar.Field("shape", shape);
    if (static_cast<int>(shape) < 0 || static_cast<int>(shape) > static_cast<int>(ShapeType::Polygon))
        ar.Fail("shape", "expected 0 (rectangle), 1 (rounded rectangle), 2 (ellipse) or 3 (polygon)");
    ar.Field("size", size);
    ar.Field("cornerRadius", cornerRadius);
    ar.Field("segments", segments);
    if (segments < 1 || segments > kMaxSegments)
        ar.Fail("segments",
                "must be 1 to " + std::to_string(kMaxSegments) + ", got " + std::to_string(segments));
    ar.Field("points", points);
    if (points.size() > kMaxPoints)
        ar.Fail("points", "holds " + std::to_string(points.size()) + " points; a polygon has at most " +
                              std::to_string(kMaxPoints));
    ar.Field("color", color);
}

} // namespace engine
