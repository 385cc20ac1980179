/*
 * Passes submitted buffers straight to the pipeline that owns this context, keeping no queue.
 */
#include "platform/graphics/scene/ScriptableRenderContext.h"

#include "platform/graphics/scene/RenderPipeline.h"

namespace engine {

void ScriptableRenderContext::ExecuteCommandBuffer(const CommandBuffer& cmd) {
    pipeline_.ExecuteCommandBuffer(cmd);
}

} // namespace engine
