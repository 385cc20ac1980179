#pragma once
// [SECTION] DrawList: a backend-neutral description of one frame.
//
// The scene side appends geometry and ordered commands; a Device executes the whole list.
// Clear() keeps every array's capacity, so a frame of the same shape as the last allocates
// nothing. Geometry goes into one vertex and one index array; consecutive geometry with the
// same texture and blend mode extends one Draw command (one GPU draw call).
//
// Contracts, checked as the list is built (std::invalid_argument, so a fault points at the
// line that made it rather than at a black frame):
// - the first target of a frame is the screen (handle 0);
// - temporary targets come from RequestTarget and live for this frame only;
// - a draw or copy must not sample the target it writes to (a GPU feedback loop);
// - a copy names a built-in shader and gives exactly the float parameters it reads.
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "platform/graphics/model/DrawCommand.h"
#include "platform/graphics/model/Vertex.h"

namespace engine::gfx {

class DrawList {
public:
    // Space for geometry just allocated: write vertexCount vertices and indexCount indices.
    // Indices are absolute, i.e. baseVertex + local index. Valid until the next Allocate.
    struct Geometry {
        Vertex* vertices;
        std::uint32_t* indices;
        std::uint32_t baseVertex;
    };

    DrawList();

    // Empties the list for a new frame, keeping capacity; state returns to its defaults
    // (screen target, white texture, alpha blending).
    void Clear();

    // --- targets and frame state ---
    // A temporary colour target of w x h pixels (RGBA8, bilinear) for this frame, pooled by
    // the device. Its contents are transparent black until drawn.
    TargetHandle RequestTarget(int width, int height);
    void SetTarget(TargetHandle target);
    void ClearColor(const glm::vec4& color);
    void SetViewProjection(const glm::mat4& viewProjection);
    void Marker(std::string_view name);

    // --- geometry ---
    void SetMaterial(TextureRef texture, BlendMode blend);
    Geometry Allocate(std::uint32_t vertexCount, std::uint32_t indexCount);
    // Returns the unused tail of the last Allocate (a helper that reserved for its worst case).
    void GiveBack(std::uint32_t vertexCount, std::uint32_t indexCount);

    // --- copies ---
    // Draws `source` over the whole current target through the named built-in shader.
    void Blit(TextureRef source, std::string_view shader, std::initializer_list<ShaderFloat> floats = {},
              BlendMode blend = BlendMode::Opaque);

    // --- reading back (devices and tests) ---
    std::span<const DrawCommand> Commands() const { return commands_; }
    std::span<const Vertex> Vertices() const { return vertices_; }
    std::span<const std::uint32_t> Indices() const { return indices_; }
    std::span<const glm::ivec2> TargetSizes() const { return targetSizes_; } // index = handle - 1
    glm::ivec2 TargetSize(TargetHandle target) const;                        // target != 0
    const glm::mat4& Matrix(const DrawCommand& cmd) const { return matrices_[cmd.index]; }
    std::string_view MarkerName(const DrawCommand& cmd) const;
    std::span<const BlitParam> Params(const DrawCommand& cmd) const;
    std::string_view ParamName(const BlitParam& param) const;
    float Param(const DrawCommand& cmd, std::string_view name, float fallback = 0.0f) const;

    TargetHandle CurrentTarget() const { return target_; }
    TextureRef CurrentTexture() const { return texture_; }
    BlendMode CurrentBlend() const { return blend_; }
    std::size_t TriangleCount() const { return indices_.size() / 3; }

    // Total bytes reserved by the arrays (what Clear keeps).
    std::size_t CapacityBytes() const;

private:
    void CheckTargetHandle(TargetHandle target, const char* what) const;
    void CheckNotFeedback(TextureRef texture, const char* what) const;
    std::uint32_t StoreString(std::string_view text);

    std::vector<DrawCommand> commands_;
    std::vector<Vertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<glm::mat4> matrices_;
    std::vector<glm::ivec2> targetSizes_;
    std::vector<BlitParam> params_;
    std::string strings_;

    TargetHandle target_ = 0;
    TextureRef texture_{};
    BlendMode blend_ = BlendMode::Alpha;
};

} // namespace engine::gfx
