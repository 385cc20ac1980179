#pragma once
// [SECTION] Shapes: tessellation helpers that append triangles to a DrawList.
//
// Every helper takes a 4x4 model matrix; positions are given in the shape's local space and
// transformed on the CPU, so one draw call can hold shapes with different transforms. The
// texture and blend mode are whatever DrawList::SetMaterial set last; uvs span the shape's
// bounding box (or the uv rect given), so any shape can carry a picture.
// Helpers return the number of triangles they appended.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/graphics/model/Color32.h"
#include "platform/graphics/model/DrawList.h"
#include "platform/graphics/model/Rect.h"

namespace engine::gfx {

enum class FillMethod { Horizontal, Vertical, Radial360 };
// Horizontal fills from Left or Right, Vertical from Bottom or Top; Radial360 starts at the
// given side's midpoint and sweeps clockwise (or counter-clockwise).
enum class FillOrigin { Left, Right, Bottom, Top };
enum class LineJoin { Miter, Bevel };
// What a particle looks like inside its quad. Square is the plain quad; the others are outlines filled
// as a fan from the quad's centre, upright along the camera's up axis.
enum class ParticleShape { Square = 0, Circle = 1, Star = 2, Heart = 3 };

struct Particle {
    glm::vec3 position{0.0f};
    float size = 1.0f;     // edge length of the quad
    float rotation = 0.0f; // radians, counter-clockwise around the view axis
    Color32 color{};
};

class Shapes {
public:
    static std::size_t AddRect(DrawList& list, const glm::mat4& model, const Rect& rect, Color32 color);
    static std::size_t AddSprite(DrawList& list, const glm::mat4& model, const Rect& rect, const Rect& uv,
                                 Color32 color);
    // radius is clamped to half the shorter side; segments (per corner, at least 1) set smoothness.
    static std::size_t AddRoundedRect(DrawList& list, const glm::mat4& model, const Rect& rect, float radius,
                                      int segments, Color32 color);
    static std::size_t AddEllipse(DrawList& list, const glm::mat4& model, glm::vec2 center, glm::vec2 radii,
                                  int segments, Color32 color);
    // A simple polygon, convex or concave, either winding, triangulated by ear clipping.
    // Fewer than three points draws nothing. A self-intersecting outline still terminates and
    // covers it (with overlaps) rather than looping or dropping the shape.
    static std::size_t AddPolygon(DrawList& list, const glm::mat4& model, std::span<const glm::vec2> points,
                                  Color32 color);
    // AddPolygon in two steps, for a polygon drawn frame after frame: cut it into triangles once (three
    // indices into `points` each; the time grows with the square of the points), then draw them.
    static void TriangulatePolygon(std::span<const glm::vec2> points, std::vector<std::uint32_t>& triangles);
    static std::size_t AddTriangles(DrawList& list, const glm::mat4& model, std::span<const glm::vec2> points,
                                    std::span<const std::uint32_t> triangles, Color32 color);
    // A line of the given width through the points, extruded in the local XY plane (z kept).
    // Miter joins turn into bevels where the corner is so sharp that a miter would spike past
    // twice the width. Repeated points are skipped.
    static std::size_t AddPolyline(DrawList& list, const glm::mat4& model, std::span<const glm::vec3> points,
                                   float width, Color32 color, LineJoin join = LineJoin::Miter,
                                   bool closed = false);
    // An image shown up to `amount` (clamped to [0, 1]); the uvs follow the visible part, so
    // the picture is revealed, not squeezed.
    static std::size_t AddFilledImage(DrawList& list, const glm::mat4& model, const Rect& rect,
                                      const Rect& uv, Color32 color, FillMethod method, FillOrigin origin,
                                      float amount, bool clockwise = true);
    // Camera-facing quads, or the given shape inside each quad: right/up are the camera's axes in the
    // model's space. uvs span the quad whatever the shape, so a picture shows through the outline.
    static std::size_t AddParticles(DrawList& list, const glm::mat4& model,
                                    std::span<const Particle> particles, const Rect& uv = kFullUv,
                                    glm::vec3 right = {1.0f, 0.0f, 0.0f}, glm::vec3 up = {0.0f, 1.0f, 0.0f},
                                    ParticleShape shape = ParticleShape::Square);
    // The outline of a particle shape in the quad's own frame ([-0.5, 0.5] on both axes), counter-clockwise
    // and seen from the centre one point after another, so a fan from the centre fills it exactly.
    static std::span<const glm::vec2> ParticleOutline(ParticleShape shape);
};

} // namespace engine::gfx
