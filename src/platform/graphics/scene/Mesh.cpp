/*
 * Stores vertices with optional texture coordinates, triangles and blend shapes, and computes
 * deformed vertices on request. Blend shapes are offsets matched to vertices by index, so the
 * lists must be equally long; AddBlendShape checks this for shapes added in code and Problem for
 * meshes read by Serialize.
 */
#include "platform/graphics/scene/Mesh.h"

#include "platform/core/ContentError.h"
#include "platform/serialize/Archive.h"

namespace engine {

void Mesh::BlendShape::Serialize(Archive& ar) {
    ar.Field("name", name);
    ar.Field("deltaVertices", deltaVertices);
}

// With duplicate names the first shape wins; -1 means there is none.
int Mesh::GetBlendShapeIndex(const std::string& shapeName) const {
    for (size_t i = 0; i < blendShapes.size(); ++i)
        if (blendShapes[i].name == shapeName) return static_cast<int>(i);
    return -1;
}

Mesh Mesh::Polyline(std::vector<glm::vec3> points, float width) {
    Mesh m;
    m.vertices = std::move(points);
    m.lineWidth = width;
    return m;
}

void Mesh::AddBlendShape(std::string shapeName, std::vector<glm::vec3> deltas) {
    // The vertices must be in place before a shape is added, as its length is compared with
    // theirs.
    if (deltas.size() != vertices.size())
        throw UsageError("blend shape '" + shapeName + "' has " + std::to_string(deltas.size()) +
                         " offsets for " + std::to_string(vertices.size()) + " vertices");
    blendShapes.push_back({std::move(shapeName), std::move(deltas)});
}

void Mesh::Blend(std::span<const float> weights, std::vector<glm::vec3>& out) const {
    // Starts from the undeformed vertices, so results do not build up between calls; out must not
    // be the mesh's own vertices.
    out.assign(vertices.begin(), vertices.end());
    // Surplus weights are ignored, and shapes without a weight add nothing.
    const size_t n = std::min(weights.size(), blendShapes.size());
    for (size_t s = 0; s < n; ++s) {
        // Weights are percentages and are not clamped: 50 moves a vertex with offset (0, 2, 0) up
        // by 1, and 150 by 3.
        const float w = weights[s] / 100.0f;
        if (w == 0.0f) continue;
        const auto& d = blendShapes[s].deltaVertices;
        for (size_t i = 0; i < out.size() && i < d.size(); ++i)
            out[i] += d[i] * w;
    }
}

// Returns the first fault found as text, or an empty string when there is none.
std::string Mesh::Problem() const {
    if (!uv.empty() && uv.size() != vertices.size())
        return "'uv' has " + std::to_string(uv.size()) + " entries for " + std::to_string(vertices.size()) +
               " vertices";
    if (triangles.size() % 3 != 0) return "'triangles' must hold three indices per triangle";
    for (size_t i = 0; i < triangles.size(); ++i)
        if (triangles[i] < 0 || static_cast<size_t>(triangles[i]) >= vertices.size())
            return "'triangles[" + std::to_string(i) + "]' = " + std::to_string(triangles[i]) +
                   " is not a vertex index";
    for (size_t s = 0; s < blendShapes.size(); ++s)
        if (blendShapes[s].deltaVertices.size() != vertices.size())
            return "blend shape '" + blendShapes[s].name + "' has " +
                   std::to_string(blendShapes[s].deltaVertices.size()) + " offsets for " +
                   std::to_string(vertices.size()) + " vertices";
    // Written as a negated comparison so that NaN is refused too.
    if (isPolyline() && !(lineWidth >= 0.0f)) return "'lineWidth' must not be negative";
    return {};
}

void Mesh::Serialize(Archive& ar) {
    ar.Field("vertices", vertices);
    ar.Field("uv", uv);
    ar.Field("triangles", triangles);
    ar.Field("lineWidth", lineWidth);
    ar.Field("blendShapes", blendShapes);
    if (std::string p = Problem(); !p.empty()) ar.Fail("vertices", p);
}

} // namespace engine
