#pragma once
// RenderPipeline: turns the scene into one gfx::DrawList per frame, from the main camera, and hands
// it to a gfx::Device (the null device in tests, the GLES device in the game). Install() runs it in
// the frame's Render phase.
//
// [SECTION] frame   The order of one frame:
//   features' AddRenderPasses (when there is a main camera)
//   camera target bound (a temporary screen-sized target when any pass runs this frame, so passes
//   can read it; else the screen), cleared to the camera's background, view-projection set
//   "BeforeRendering"
//   renderers whose bounds lie wholly outside the camera's view are skipped
//   opaque renderers by sorting order, then back to front (distance along the view; ties: creation order)
//   "AfterOpaque"
//   the interface's canvases drawn through this camera (SetCameraUiDrawer), in screen space
//   transparent renderers by sorting order, then back to front (distance along the view)
//   "AfterTransparent"
//   the camera target copied to the screen (when it is not the screen)
//   "BeforeUI", the interface drawer, "AfterUI"
// At each named point the stage callbacks for that point run (in the order added), then the
// passes whose event falls there (RenderPassEvent.h). The frame carries a marker per point, per
// stage and per pass (the pass's name), so the null device's records show what ran where.
//
// [SECTION] scale  The scene (the camera's image and the passes that read it) may render at a share of the
// screen's pixels, then be stretched onto the screen; every canvas is still drawn at the screen's full
// resolution, so the interface and its text stay sharp: the canvases drawn through the camera then go on
// the screen right after the camera image ("CameraUI" after "CameraToScreen", so over the transparent
// renderers rather than under them). 1 by default.
// A host that watches its frame time sets it (DynamicResolution).
//
// [SECTION] globals  Global float and texture properties that materials and copies read. Global
// textures naming temporary targets last for the frame they were set in.
//
// [SECTION] textures  Texture assets go to the device on first use and are unloaded once the asset
// is gone or the pipeline ends. The device must outlive the pipeline.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "platform/graphics/model/Device.h"
#include "platform/graphics/model/DrawList.h"
#include "platform/graphics/scene/RenderPassEvent.h"
#include "platform/graphics/scene/RenderTargetIdentifier.h"
#include "platform/graphics/scene/RenderView.h"
#include "platform/graphics/scene/RenderingData.h"
#include "platform/graphics/scene/ScriptableRenderContext.h"
#include "platform/graphics/scene/ScriptableRenderer.h"
#include "platform/serialize/ContentValue.h"

namespace engine {

class Camera;
class CommandBuffer;
class Material;
class Renderer;
class Runtime;
class ScriptableRenderPass;
class ScriptableRendererFeature;
class Texture;

class RenderPipeline {
public:
    using StageCallback = std::function<void(RenderPipeline& pipeline, gfx::DrawList& list)>;
    using UiDrawer = std::function<void(gfx::DrawList& list, glm::ivec2 screenSize)>;
    using CameraUiDrawer =
        std::function<void(gfx::DrawList& list, glm::ivec2 screenSize, const Camera& camera)>;
    using FeatureFactory = std::function<std::shared_ptr<ScriptableRendererFeature>()>;

    struct FrameInfo {
        Camera* camera = nullptr;
        size_t opaqueDrawn = 0;
        size_t transparentDrawn = 0;
        size_t passesRun = 0;
        size_t culled = 0; // renderers whose bounds lie outside the camera's view
        gfx::TargetHandle cameraTarget = 0;
    };

    explicit RenderPipeline(gfx::Device& device);
    ~RenderPipeline();
    RenderPipeline(const RenderPipeline&) = delete;
    RenderPipeline& operator=(const RenderPipeline&) = delete;

    // A pipeline for the runtime, rendering in its Render phase, released with it; idempotent.
    static RenderPipeline& Install(Runtime& rt, gfx::Device& device);
    // The pipeline installed in the current runtime, if any.
    static RenderPipeline* Current();

    // [SECTION] frame
    void Render(); // BuildFrame, then the device executes the list
    // When set, Render draws only in the frames it says yes to (an offscreen run that keeps a few pictures
    // of a long play need not draw the others).
    std::function<bool()> drawThisFrame;
    void BuildFrame(); // the draw list only
    const gfx::DrawList& drawList() const { return list_; }
    gfx::Device& device() const { return device_; }
    const FrameInfo& lastFrame() const { return info_; }
    // The renderers of the last frame in the order they were drawn.
    const std::vector<const Renderer*>& drawOrder() const { return drawOrder_; }

    // [SECTION] scale
    // Clamped to [MinRenderScale, 1]; takes effect from the next frame.
    void SetRenderScale(float scale);
    float RenderScale() const { return renderScale_; }
    static constexpr float MinRenderScale = 0.25f;
    // The camera image's size for a screen at the current scale (at least 1x1).
    glm::ivec2 SceneSize(glm::ivec2 screen) const;

    // "BeforeRendering", "AfterOpaque", "AfterTransparent", "BeforeUI", "AfterUI".
    static const char* StageName(RenderPassEvent point);
    // Throws UsageError for a name that is not one of the points above. Returns a removal token.
    int AddStageCallback(const std::string& stage, StageCallback callback);
    void RemoveStageCallback(int token);
    // The interface's drawing, between "BeforeUI" and "AfterUI", on the screen.
    void SetUiDrawer(UiDrawer drawer) { uiDrawer_ = std::move(drawer); }
    // Canvases that belong to the camera, drawn into its image before its transparent renderers; the
    // drawer may set its own view-projection, the camera's is restored after it.
    void SetCameraUiDrawer(CameraUiDrawer drawer) { cameraUiDrawer_ = std::move(drawer); }

    // [SECTION] features
    // Adds the feature and calls its Create.
    void AddFeature(std::shared_ptr<ScriptableRendererFeature> feature);
    void RemoveFeature(const ScriptableRendererFeature* feature);
    const std::vector<std::shared_ptr<ScriptableRendererFeature>>& features() const { return features_; }
    // Calls Create on every feature again (after their settings changed).
    void RecreateFeatures();
    // Feature types that pipeline data may name; idempotent for the same name.
    static void RegisterFeatureType(const std::string& typeName, FeatureFactory factory);
    // Pipeline data: {"features": [{"type": "KawaseBlur", "name": "Blur", ...fields}]}. Replaces the
    // features. Unknown types and fields are ContentErrors naming `file` and the entry.
    void LoadFeatures(ContentValue data, const std::string& file);
    // Pipeline data from content/<resourcePath>.json; a missing file is a ContentError.
    void LoadAsset(const std::string& resourcePath);
    // The game's pipeline data, which every host that renders loads (docs/content-format.md).
    static constexpr const char* DataAsset = "Rendering/PipelineData";

    // [SECTION] globals
    void SetGlobalFloat(const std::string& name, float value);
    void SetGlobalFloat(int nameId, float value) { globalFloats_[nameId] = value; }
    std::optional<float> GetGlobalFloat(const std::string& name) const;
    void SetGlobalTexture(const std::string& name, gfx::TextureRef texture);
    void SetGlobalTexture(int nameId, gfx::TextureRef texture) {
        globalTextures_[nameId] = {texture, frameSerial_};
    }
    std::optional<gfx::TextureRef> GetGlobalTexture(const std::string& name) const;

    // [SECTION] textures
    gfx::TextureRef TextureFor(const std::shared_ptr<const Texture>& texture);
    // The material's global texture when set this frame, else its main texture, else white.
    gfx::TextureRef MaterialTexture(const Material& material);

    // Runs a command buffer into the frame being built (render contexts call this).
    void ExecuteCommandBuffer(const CommandBuffer& cmd);
    gfx::TargetHandle Resolve(const RenderTargetIdentifier& id) const;

private:
    struct Stage {
        int token;
        RenderPassEvent point;
        StageCallback fn;
    };
    struct TextureEntry {
        std::weak_ptr<const Texture> asset;
        gfx::TextureId id = 0;
    };
    // A global texture naming a temporary target is only valid in the frame that set it.
    struct GlobalTexture {
        gfx::TextureRef ref;
        long frame = 0;
    };
    const gfx::TextureRef* FindGlobalTexture(int nameId) const;
    struct DrawItem {
        const Renderer* renderer;
        int order;
        float depth;
        long long id;
    };

    // The stages of BuildFrame, in the order it runs them (see [SECTION] frame above).
    void BeginFrame();
    void CollectPasses(glm::ivec2 screen);    // features' passes by event; the camera target if any
    RenderView ViewOf(const Camera& cam);     // and the frame's view-projection
    void CullAndSort(const RenderView& view); // renderers in view into the opaque and transparent queues
    void DrawCamera(const Camera& cam, const RenderView& view, glm::ivec2 screen);
    size_t DrawQueue(const char* marker, const std::vector<DrawItem>& queue, const RenderView& view);
    void CopyCameraToScreen();
    void DrawWithoutCamera();
    void DrawInterface(glm::ivec2 screen);
    void RunPoint(RenderPassEvent point, gfx::TargetHandle base, bool restoreView);
    void RunPass(ScriptableRenderPass& pass);
    void SweepTextures();
    static RenderPassEvent PointOf(int event);

    gfx::Device& device_;
    gfx::DrawList list_;
    ScriptableRenderer renderer_;
    ScriptableRenderContext context_{*this};
    std::unique_ptr<CommandBuffer> frameCmd_;
    RenderingData data_;
    FrameInfo info_;
    glm::mat4 viewProjection_{1.0f};
    bool inFrame_ = false;
    float renderScale_ = 1.0f;

    std::vector<Stage> stages_;
    int nextStageToken_ = 1;
    UiDrawer uiDrawer_;
    CameraUiDrawer cameraUiDrawer_;
    std::vector<std::shared_ptr<ScriptableRendererFeature>> features_;
    std::vector<ScriptableRenderPass*> passes_;
    std::vector<std::pair<int, gfx::TargetHandle>> temporaries_;
    std::unordered_map<int, float> globalFloats_;
    std::unordered_map<int, GlobalTexture> globalTextures_;
    long frameSerial_ = 0;
    std::unordered_map<const Texture*, TextureEntry> textures_;
    std::vector<DrawItem> opaque_;
    std::vector<DrawItem> transparent_;
    std::vector<const Renderer*> drawOrder_;
};

} // namespace engine
