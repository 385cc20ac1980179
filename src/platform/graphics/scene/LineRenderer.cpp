/*
 * Keeps a list of points and turns it into strips at draw time. Points are stored as given, and
 * useWorldSpace decides how they are read: WorldPositions converts them for bounds, while Draw
 * moves them into the space the strip is laid out in. Both work in the shared scratch_ vector, so
 * each call overwrites what the last one left there, and two calls on one line must not overlap.
 */
#include "platform/graphics/scene/LineRenderer.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/graphics/model/Shapes.h"
#include "platform/serialize/Archive.h"

namespace engine {

void LineRenderer::SetPositionCount(int count) {
    positions_.resize(static_cast<size_t>(std::max(0, count)));
}

void LineRenderer::ReservePositions(int count) {
    const size_t n = static_cast<size_t>(std::max(0, count));
    positions_.reserve(n);
    // The working copy is reserved as well, since it grows to the same length as positions_.
    scratch_.reserve(n);
}

void LineRenderer::SetPosition(int index, const glm::vec3& position) {
    if (index < 0 || index >= positionCount()) {
        Log::Write("LineRenderer on '" + gameObject()->name() + "': SetPosition index " +
                   std::to_string(index) + " is outside the " + std::to_string(positionCount()) +
                   " positions; ignored");
        return;
    }
    positions_[static_cast<size_t>(index)] = position;
}

glm::vec3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return glm::vec3(0.0f);
    return positions_[static_cast<size_t>(index)];
}

void LineRenderer::SetPositions(std::span<const glm::vec3> positions) {
    positions_.assign(positions.begin(), positions.end());
}

void LineRenderer::WorldPositions(std::vector<glm::vec3>& out) const {
    out.assign(positions_.begin(), positions_.end());
    if (useWorldSpace) return;
    const glm::mat4& m = transform()->localToWorldMatrix();
    for (glm::vec3& p : out)
        p = glm::vec3(m * glm::vec4(p, 1.0f));
}

Bounds LineRenderer::bounds() const {
    WorldPositions(scratch_);
    // Without points the box has no size and sits at the object's position.
    if (scratch_.empty()) return Bounds(transform()->position(), glm::vec3(0.0f));
    Bounds b(scratch_[0], glm::vec3(0.0f));
    for (const glm::vec3& p : scratch_)
        b.Encapsulate(p);
    // The absolute values keep a negative width from shrinking the box.
    b.Expand(std::max(std::abs(startWidth), std::abs(endWidth)));
    return b;
}

void LineRenderer::Draw(gfx::DrawList& list, const RenderView& view) const {
    // Checked before BindMaterial, so a line without a segment leaves the draw list untouched.
    if (positions_.size() < 2) return;
    const glm::vec4 tint = BindMaterial(list, view);
    // Points go into the space whose XY plane the strip is extruded in.
    glm::mat4 model(1.0f);
    if (alignment == Alignment::View) {
        WorldPositions(scratch_);
        // In camera space the XY plane is parallel to the screen, so a strip extruded there faces
        // the view; cameraToWorld as the model matrix brings it back.
        for (glm::vec3& p : scratch_)
            p = glm::vec3(view.worldToCamera * glm::vec4(p, 1.0f));
        model = view.cameraToWorld;
    } else {
        scratch_.assign(positions_.begin(), positions_.end());
        model = transform()->localToWorldMatrix();
        if (useWorldSpace) {
            // The model matrix will be applied to these points when drawing, so world points are
            // first taken through its inverse to end up where they were.
            const glm::mat4 inv = glm::inverse(model);
            for (glm::vec3& p : scratch_)
                p = glm::vec3(inv * glm::vec4(p, 1.0f));
        }
    }
    // With one width and one colour the whole line goes out as a single polyline, which can join
    // its corners and close itself.
    if (startWidth == endWidth && startColor == endColor) {
        gfx::Shapes::AddPolyline(list, model, scratch_, startWidth,
                                 gfx::Color32::FromFloat(startColor * tint), gfx::LineJoin::Miter, loop);
        return;
    }
    // Tapering or fading: one piece per segment, each with its own width and colour.
    const size_t n = scratch_.size();
    // A loop has one segment more, from the last point back to the first; the modulo below wraps
    // the index for it.
    const size_t segments = loop ? n : n - 1;
    for (size_t i = 0; i < segments; ++i) {
        // Taken at the segment's middle and counted by index, not by length: four segments give
        // 0.125, 0.375, 0.625 and 0.875, so widths 0.1 to 0.5 are drawn as 0.15, 0.25, 0.35 and
        // 0.45.
        const float t = segments > 1 ? (static_cast<float>(i) + 0.5f) / static_cast<float>(segments) : 0.5f;
        segment_.assign({scratch_[i], scratch_[(i + 1) % n]});
        gfx::Shapes::AddPolyline(list, model, segment_, startWidth + (endWidth - startWidth) * t,
                                 gfx::Color32::FromFloat(glm::mix(startColor, endColor, t) * tint));
    }
}

void LineRenderer::Serialize(Archive& ar) {
    Renderer::Serialize(ar);
    ar.Field("positions", positions_);
    if (positions_.size() > kMaxFilePositions)
        ar.Fail("positions", "holds " + std::to_string(positions_.size()) +
                                 " positions; a line in a file has at most " +
                                 std::to_string(kMaxFilePositions));
    ar.Field("startWidth", startWidth);
    ar.Field("endWidth", endWidth);
    ar.Field("startColor", startColor);
    ar.Field("endColor", endColor);
    ar.Field("useWorldSpace", useWorldSpace);
    ar.Field("loop", loop);
    ar.Field("alignment", alignment);
    // The enum may hold a number that names no alignment, so the value is checked after reading.
    if (alignment != Alignment::View && alignment != Alignment::TransformZ)
        ar.Fail("alignment", "expected 0 (view) or 1 (transform z)");
}

} // namespace engine
