#pragma once
// Mesh: vertices in local space with triangles, or - with no triangles - a polyline of `lineWidth`
// through the vertices (a rope), plus named blend shapes: per-vertex offsets that a weight of 100
// applies fully. Asset file content/<path>.json:
//
//   {"vertices": [[0,0,0], [0,-1,0], [0,-2,0]], "lineWidth": 0.05,
//    "blendShapes": [{"name": "Stretched", "deltaVertices": [[0,0,0], [0,-0.5,0], [0,-1,0]]}]}
//
// "triangles" (indices, three per triangle) and "uv" (one per vertex) are optional.
#include <span>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class Archive;

class Mesh {
public:
    struct BlendShape {
        std::string name;
        std::vector<glm::vec3> deltaVertices;
        void Serialize(Archive& ar);
    };

    std::string name;
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec2> uv;
    std::vector<int> triangles;
    float lineWidth = 0.05f;
    std::vector<BlendShape> blendShapes;

    bool isPolyline() const { return triangles.empty(); }
    // -1 when no blend shape has that name.
    int GetBlendShapeIndex(const std::string& shapeName) const;

    // A polyline mesh through `points` (a rope).
    static Mesh Polyline(std::vector<glm::vec3> points, float width);
    // Throws UsageError when the offsets do not match the vertices one to one.
    void AddBlendShape(std::string shapeName, std::vector<glm::vec3> deltas);

    // base + sum of weight/100 * offsets, into `out` (resized to the vertex count).
    void Blend(std::span<const float> weights, std::vector<glm::vec3>& out) const;

    // What is wrong with the mesh, or empty when it is sound.
    std::string Problem() const;
    void Serialize(Archive& ar);
};

} // namespace engine
