#pragma once
// ScriptableRenderPass: a piece of custom rendering that a renderer feature enqueues for a camera
// frame. Per frame the pipeline calls, at the pass's point of the frame:
//   Configure(cmd, cameraTextureDescriptor)  - request temporary targets on the frame's buffer;
//                                              the buffer runs right after
//   (the target set with ConfigureTarget is bound; the camera target if none was set this frame)
//   Execute(context, renderingData)          - record and submit the work
//   FrameCleanup(cmd)                         - the frame's buffer again
// Temporary targets are freed by the pipeline when the camera's frame is done.
#include <string>

#include "platform/graphics/scene/RenderPassEvent.h"
#include "platform/graphics/scene/RenderTargetIdentifier.h"
#include "platform/graphics/scene/RenderTextureDescriptor.h"
#include "platform/graphics/scene/RenderingData.h"

namespace engine {

class CommandBuffer;
class ScriptableRenderContext;

class ScriptableRenderPass {
public:
    explicit ScriptableRenderPass(std::string passName = "RenderPass") : passName_(std::move(passName)) {}
    virtual ~ScriptableRenderPass() = default;

    RenderPassEvent renderPassEvent = RenderPassEvent::AfterTransparent;

    virtual void Configure(CommandBuffer& cmd, const RenderTextureDescriptor& cameraTextureDescriptor);
    virtual void Execute(ScriptableRenderContext& context, RenderingData& renderingData) = 0;
    virtual void FrameCleanup(CommandBuffer& cmd);

    // The target bound before Execute; the later of several calls in one Configure stands.
    void ConfigureTarget(RenderTargetIdentifier target) { colorAttachment_ = target; }
    const RenderTargetIdentifier& colorAttachment() const { return colorAttachment_; }
    void ResetTarget() { colorAttachment_ = RenderTargetIdentifier::CameraTarget(); }

    // Names the pass in the frame's markers (and so in the null device's records).
    const std::string& passName() const { return passName_; }

private:
    std::string passName_;
    RenderTargetIdentifier colorAttachment_ = RenderTargetIdentifier::CameraTarget();
};

} // namespace engine
