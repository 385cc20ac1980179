/*
 * Builds one reusable blur pass from the settings and queues it with the renderer, pointed at the
 * current camera colour target. Configure makes two temporary targets, and Execute bounces the
 * image between them, reading from one and writing to the other. Create must have run before
 * anything is queued, and Configure must run before Execute, which relies on the target
 * identifiers set there.
 */
#include "render/KawaseBlur.h"

#include <utility>

#include "platform/core/ContentError.h"
#include "platform/graphics/scene/CommandBuffer.h"
#include "platform/graphics/scene/CommandBufferPool.h"
#include "platform/graphics/scene/Material.h"
#include "platform/graphics/scene/RenderPipeline.h"
#include "platform/graphics/scene/ScriptableRenderContext.h"
#include "platform/graphics/scene/ScriptableRenderer.h"
#include "platform/graphics/scene/Shader.h"
#include "platform/serialize/Archive.h"

using engine::RenderTargetIdentifier;

KawaseBlur::CustomRenderPass::CustomRenderPass(const std::string& tag)
    : engine::ScriptableRenderPass(tag), profilerTag(tag) {
    // Ids are looked up once: the frame then compares ints only.
    offsetId_ = engine::Shader::PropertyToID("_offset");
}

void KawaseBlur::CustomRenderPass::Configure(engine::CommandBuffer& cmd,
                                             const engine::RenderTextureDescriptor& cameraTextureDescriptor) {
    // Whole-number division drops any remainder: 1080 rows at a downsample of 4 give 270. Create
    // has already refused a divisor below 1.
    const int width = cameraTextureDescriptor.width / downsample;
    const int height = cameraTextureDescriptor.height / downsample;
    tmpId1 = engine::Shader::PropertyToID("tmpBlurRT1");
    tmpId2 = engine::Shader::PropertyToID("tmpBlurRT2");
    cmd.GetTemporaryRT(tmpId1, width, height, 0, engine::FilterMode::Bilinear,
                       engine::RenderTextureFormat::ARGB32);
    cmd.GetTemporaryRT(tmpId2, width, height, 0, engine::FilterMode::Bilinear,
                       engine::RenderTextureFormat::ARGB32);
    // Fresh identifiers every frame also undo the swaps of the last Execute.
    tmpRT1 = RenderTargetIdentifier(tmpId1);
    tmpRT2 = RenderTargetIdentifier(tmpId2);
    ConfigureTarget(tmpRT1);
    ConfigureTarget(tmpRT2);
}

// Records the whole chain into a pooled command buffer, then hands it to the context in one go.
// The first copy also does the size reduction, since it reads the camera image and writes a target
// of the reduced size.
void KawaseBlur::CustomRenderPass::Execute(engine::ScriptableRenderContext& context, engine::RenderingData&) {
    engine::CommandBuffer* cmd = engine::CommandBufferPool::Get(profilerTag);
    const int n = passes;

    cmd->SetGlobalFloat(offsetId_, 1.5f);
    cmd->Blit(source, tmpRT1, blurMaterial);
    // Runs n - 2 times, so not at all for 1 or 2 passes. With n = 4, i takes 1 and 2, giving
    // offsets 1.5 and 2.5, and the last copy below uses 3.5.
    for (int i = 1; i < n - 1; ++i) {
        cmd->SetGlobalFloat(offsetId_, 0.5f + static_cast<float>(i));
        cmd->Blit(tmpRT1, tmpRT2, blurMaterial);
        // After the swap tmpRT1 names the newest image again, so the next copy reads it and
        // overwrites the older one. The identifiers change places while the targets stay as they
        // are.
        std::swap(tmpRT1, tmpRT2);
    }
    cmd->SetGlobalFloat(offsetId_, static_cast<float>(n) - 0.5f);
    if (copyToFramebuffer) {
        cmd->Blit(tmpRT1, source, blurMaterial);
    } else {
        cmd->Blit(tmpRT1, tmpRT2, blurMaterial);
        cmd->SetGlobalTexture(targetName, tmpRT2);
    }
    // The commands must be handed over before Clear empties the buffer; it then goes back to the
    // pool with nothing left for the next user.
    context.ExecuteCommandBuffer(*cmd);
    cmd->Clear();
    engine::CommandBufferPool::Release(cmd);
}

void KawaseBlur::CustomRenderPass::FrameCleanup(engine::CommandBuffer&) {}

void KawaseBlur::Create() {
    // Checked before the new pass is made, so a refused setting leaves the pass of an earlier
    // Create in place.
    if (settings.downsample < 1)
        throw engine::UsageError("KawaseBlur '" + name + "': downsample must be at least 1, got " +
                                 std::to_string(settings.downsample));
    scriptablePass = std::make_unique<CustomRenderPass>("KawaseBlur");
    // The earlier pass has been destroyed by now, so dropping its material here leaves no pass
    // pointing at it.
    passMaterial_ = settings.blurMaterial;
    scriptablePass->blurMaterial = passMaterial_.get();
    scriptablePass->passes = settings.blurPasses;
    scriptablePass->downsample = settings.downsample;
    scriptablePass->copyToFramebuffer = settings.copyToFramebuffer;
    scriptablePass->targetName = settings.targetName;
    scriptablePass->renderPassEvent = settings.renderPassEvent;
}

void KawaseBlur::AddRenderPasses(engine::ScriptableRenderer& renderer, engine::RenderingData&) {
    if (!scriptablePass) return; // not created yet
    // The source is set anew on each call because the pass outlives the frame. The renderer gets a
    // plain pointer; ownership stays with this feature.
    scriptablePass->Setup(renderer.cameraColorTarget());
    renderer.EnqueuePass(scriptablePass.get());
}

void KawaseBlur::Serialize(engine::Archive& ar) {
    ScriptableRendererFeature::Serialize(ar);
    ar.Field("settings", settings);
}

void KawaseBlur::Register() {
    // The factory returns a feature with default settings and no pass; Serialize and Create supply
    // those.
    engine::RenderPipeline::RegisterFeatureType("KawaseBlur", [] { return std::make_shared<KawaseBlur>(); });
}
