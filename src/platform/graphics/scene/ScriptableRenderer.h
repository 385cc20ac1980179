#pragma once
// ScriptableRenderer: what a renderer feature sees of the camera's frame while it adds its passes:
// the camera's colour target and the queue of passes for this frame.
#include <vector>

#include "platform/graphics/scene/RenderTargetIdentifier.h"

namespace engine {

class ScriptableRenderPass;

class ScriptableRenderer {
public:
    RenderTargetIdentifier cameraColorTarget() const { return RenderTargetIdentifier::CameraTarget(); }
    // The pass must live until the frame is done (features keep theirs).
    void EnqueuePass(ScriptableRenderPass* pass);

    const std::vector<ScriptableRenderPass*>& passes() const { return passes_; }
    void Clear() { passes_.clear(); }

private:
    std::vector<ScriptableRenderPass*> passes_;
};

} // namespace engine
