/*
 * Queues passes in call order without owning them, ignoring null.
 */
#include "platform/graphics/scene/ScriptableRenderer.h"

namespace engine {

void ScriptableRenderer::EnqueuePass(ScriptableRenderPass* pass) {
    if (pass) passes_.push_back(pass);
}

} // namespace engine
