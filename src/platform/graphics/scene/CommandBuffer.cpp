/*
 * Every call here appends one Op to ops_ and does nothing else, so the order of calls is the order
 * in the list that ops() hands out. An Op is one struct for all kinds of operation: each method
 * fills the fields its type uses and leaves the rest at their defaults.
 */
#include "platform/graphics/scene/CommandBuffer.h"

#include "platform/graphics/scene/Shader.h"

namespace engine {

// The depth, filter and format arguments are unnamed because they are not recorded; the Op carries
// just the id and the size.
void CommandBuffer::GetTemporaryRT(int nameId, int width, int height, int, FilterMode, RenderTextureFormat) {
    Op op;
    op.type = OpType::GetTemporaryRT;
    op.id = nameId;
    op.width = width;
    op.height = height;
    ops_.push_back(op);
}

void CommandBuffer::ReleaseTemporaryRT(int nameId) {
    Op op;
    op.type = OpType::ReleaseTemporaryRT;
    op.id = nameId;
    ops_.push_back(op);
}

void CommandBuffer::SetGlobalFloat(int nameId, float value) {
    Op op;
    op.type = OpType::SetGlobalFloat;
    op.id = nameId;
    op.value = value;
    ops_.push_back(op);
}

void CommandBuffer::SetGlobalFloat(const std::string& n, float value) {
    SetGlobalFloat(Shader::PropertyToID(n), value);
}

void CommandBuffer::SetGlobalTexture(int nameId, RenderTargetIdentifier target) {
    Op op;
    op.type = OpType::SetGlobalTexture;
    op.id = nameId;
    // The texture goes into source, not target, since it is something to read from.
    op.source = target;
    ops_.push_back(op);
}

void CommandBuffer::SetGlobalTexture(const std::string& n, RenderTargetIdentifier target) {
    SetGlobalTexture(Shader::PropertyToID(n), target);
}

void CommandBuffer::SetRenderTarget(RenderTargetIdentifier target) {
    Op op;
    op.type = OpType::SetRenderTarget;
    op.target = target;
    ops_.push_back(op);
}

void CommandBuffer::ClearRenderTarget(const glm::vec4& color) {
    Op op;
    op.type = OpType::ClearRenderTarget;
    op.color = color;
    ops_.push_back(op);
}

void CommandBuffer::Blit(RenderTargetIdentifier source, RenderTargetIdentifier target,
                         const Material* material) {
    Op op;
    op.type = OpType::Blit;
    op.source = source;
    op.target = target;
    // Just the pointer is stored, so changes made to the material after recording still show
    // through it.
    op.material = material;
    ops_.push_back(op);
}

} // namespace engine
