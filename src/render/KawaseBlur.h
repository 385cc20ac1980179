#pragma once
// KawaseBlur: a renderer feature that blurs the camera image once per camera per frame with a chain
// of Kawase steps (full-screen copies through the blur material with a growing "_offset") into two
// reduced-size temporary targets. The result is either copied back onto the camera image or
// published as the global texture `targetName`, which later draws of the same frame can sample (the
// draw panel's backdrop does). Published textures name frame targets, so they go with the frame.
//
// Offsets, for n = passes: 1.5, then 1.5, 2.5, ... up to n - 1.5, then n - 0.5; max(n, 2) copies.
// Nothing is allocated per frame once the pool and the command buffer have grown: the pass is made
// in Create and reused, its command buffer comes from CommandBufferPool.
#include <memory>
#include <string>

#include "platform/graphics/scene/RenderTargetIdentifier.h"
#include "platform/graphics/scene/ScriptableRenderPass.h"
#include "platform/graphics/scene/ScriptableRendererFeature.h"
#include "render/KawaseBlurSettings.h"

namespace engine {
class Material;
}

class KawaseBlur : public engine::ScriptableRendererFeature {
public:
    class CustomRenderPass : public engine::ScriptableRenderPass {
    public:
        const engine::Material* blurMaterial = nullptr;
        int passes = 1;
        int downsample = 1;
        bool copyToFramebuffer = false;
        std::string targetName;

        explicit CustomRenderPass(const std::string& profilerTag);

        void Setup(engine::RenderTargetIdentifier sourceTarget) { source = sourceTarget; }
        void Configure(engine::CommandBuffer& cmd,
                       const engine::RenderTextureDescriptor& cameraTextureDescriptor) override;
        void Execute(engine::ScriptableRenderContext& context, engine::RenderingData& renderingData) override;
        // The temporary targets are the pipeline's to free when the camera's frame is done.
        void FrameCleanup(engine::CommandBuffer& cmd) override;

        // The camera's colour target for this frame.
        engine::RenderTargetIdentifier source;

    private:
        std::string profilerTag;
        int tmpId1 = 0;
        int tmpId2 = 0;
        engine::RenderTargetIdentifier tmpRT1;
        engine::RenderTargetIdentifier tmpRT2;
        int offsetId_ = 0;
    };

    KawaseBlurSettings settings;

    // Makes the pass and copies the settings into it; settings changed later wait for the next Create.
    // A downsample below 1 is a UsageError naming the feature.
    void Create() override;
    void AddRenderPasses(engine::ScriptableRenderer& renderer, engine::RenderingData& renderingData) override;
    void Serialize(engine::Archive& ar) override;

    // The pass made by the last Create (null before it); for tests and tools.
    const CustomRenderPass* pass() const { return scriptablePass.get(); }

    // Makes the feature type known to pipeline data as "KawaseBlur"; safe to call more than once.
    static void Register();

private:
    std::unique_ptr<CustomRenderPass> scriptablePass;
    // Keeps the material the pass points at alive for as long as the pass exists.
    std::shared_ptr<const engine::Material> passMaterial_;
};
