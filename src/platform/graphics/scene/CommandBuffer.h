#pragma once
// CommandBuffer: a recorded list of frame operations that a pass hands to the render context (or
// that the pipeline runs after Configure and FrameCleanup). Recording allocates only while the
// buffer grows; Clear keeps the capacity, and CommandBufferPool reuses buffers between frames.
//
// Temporary targets requested with GetTemporaryRT live until the camera has finished its frame;
// requesting the same id again in a frame with the same size gives the same target.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/graphics/scene/FilterMode.h"
#include "platform/graphics/scene/RenderTargetIdentifier.h"
#include "platform/graphics/scene/RenderTextureFormat.h"

namespace engine {

class Material;

class CommandBuffer {
public:
    enum class OpType {
        GetTemporaryRT,
        ReleaseTemporaryRT,
        SetGlobalFloat,
        SetGlobalTexture,
        SetRenderTarget,
        ClearRenderTarget,
        Blit
    };
    struct Op {
        OpType type = OpType::Blit;
        int id = 0; // property id
        int width = 0;
        int height = 0;
        float value = 0.0f;
        glm::vec4 color{0.0f};
        RenderTargetIdentifier source;
        RenderTargetIdentifier target;
        const Material* material = nullptr; // must live until the buffer has been executed
    };

    std::string name;

    void GetTemporaryRT(int nameId, int width, int height, int depthBuffer = 0,
                        FilterMode filter = FilterMode::Bilinear,
                        RenderTextureFormat format = RenderTextureFormat::ARGB32);
    void ReleaseTemporaryRT(int nameId);
    void SetGlobalFloat(int nameId, float value);
    void SetGlobalFloat(const std::string& name, float value);
    void SetGlobalTexture(int nameId, RenderTargetIdentifier target);
    void SetGlobalTexture(const std::string& name, RenderTargetIdentifier target);
    void SetRenderTarget(RenderTargetIdentifier target);
    void ClearRenderTarget(const glm::vec4& color);
    // Draws `source` over the whole of `target` through the material's built-in shader ("copy"
    // without a material). Float properties the shader reads come from the material, else from the
    // globals as they stand when this copy runs.
    void Blit(RenderTargetIdentifier source, RenderTargetIdentifier target,
              const Material* material = nullptr);

    void Clear() { ops_.clear(); }
    const std::vector<Op>& ops() const { return ops_; }

private:
    std::vector<Op> ops_;
};

} // namespace engine
