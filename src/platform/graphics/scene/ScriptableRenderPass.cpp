/*
 * Empty defaults, so a pass without temporary targets need only override Execute.
 */
#include "platform/graphics/scene/ScriptableRenderPass.h"

namespace engine {

void ScriptableRenderPass::Configure(CommandBuffer&, const RenderTextureDescriptor&) {}
void ScriptableRenderPass::FrameCleanup(CommandBuffer&) {}

} // namespace engine
