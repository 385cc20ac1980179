/*
 * Builds one frame as a list of draw commands and hands it to the device. BuildFrame clears the
 * last frame's state, collects and sorts passes, culls and sorts renderers, draws the camera's
 * queues, copies the result to the screen and draws the interface, with RunPoint inserting
 * callbacks and passes between those steps. Passes record into command buffers, which
 * ExecuteCommandBuffer translates into the same list. Target handle 0 is the screen, which can be
 * drawn to but not read. Target handles and temporaries last one frame, while global floats,
 * features and uploaded textures persist.
 */
#include "platform/graphics/scene/RenderPipeline.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "platform/core/ContentError.h"
#include "platform/core/Resources.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/graphics/model/BlitShader.h"
#include "platform/graphics/scene/Camera.h"
#include "platform/graphics/scene/CommandBuffer.h"
#include "platform/graphics/scene/Material.h"
#include "platform/graphics/scene/Renderer.h"
#include "platform/graphics/scene/ScriptableRenderPass.h"
#include "platform/graphics/scene/ScriptableRendererFeature.h"
#include "platform/graphics/scene/Shader.h"
#include "platform/graphics/scene/Texture.h"
#include "platform/serialize/Archive.h"
#include "platform/serialize/JsonReader.h"

namespace engine {
namespace {

// Must stay in ascending order: PointOf keeps the last entry that does not exceed the number.
constexpr std::array<RenderPassEvent, 5> kPoints = {
    RenderPassEvent::BeforeRendering, RenderPassEvent::AfterOpaque, RenderPassEvent::AfterTransparent,
    RenderPassEvent::BeforeUI, RenderPassEvent::AfterUI};

// The six planes of the view volume (inside: dot(n, p) + d >= 0), from the view-projection matrix.
std::array<glm::vec4, 6> FrustumPlanes(const glm::mat4& m) {
    // glm stores columns first, so m[column][row] is read across the columns to gather the matrix
    // rows.
    const glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const glm::vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const glm::vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const glm::vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    // A point is inside when -w <= x <= w, and likewise for y and z. Written with rows, -w <= x
    // becomes dot(r3 + r0, p) >= 0. The planes are not normalised, which is enough for a test that
    // looks at the sign alone.
    return {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
}

// Whether a box lies wholly outside one plane (its corner furthest along the plane's normal is behind).
bool OutsideFrustum(const std::array<glm::vec4, 6>& planes, const Bounds& b) {
    const glm::vec3 lo = b.min(), hi = b.max();
    for (const glm::vec4& p : planes) {
        // For a normal of (1, -1, 0) this picks the box's highest x and lowest y. If even that
        // corner is behind the plane, the whole box is.
        const glm::vec3 far(p.x >= 0 ? hi.x : lo.x, p.y >= 0 ? hi.y : lo.y, p.z >= 0 ? hi.z : lo.z);
        if (p.x * far.x + p.y * far.y + p.z * far.z + p.w < 0.0f) return true;
    }
    // The test errs towards drawing: a box near a frustum edge can be outside without lying wholly
    // behind a single plane.
    return false;
}
std::map<std::string, RenderPipeline::FeatureFactory>& FeatureTypes() {
    // Created on first use, so feature types can be registered from static initialisers whatever
    // order those run in.
    static std::map<std::string, RenderPipeline::FeatureFactory> types;
    return types;
}

} // namespace

RenderPipeline::RenderPipeline(gfx::Device& device)
    : device_(device), frameCmd_(std::make_unique<CommandBuffer>()) {
    frameCmd_->name = "Frame";
}

RenderPipeline::~RenderPipeline() {
    // Uses the device, so the device must outlive the pipeline.
    for (auto& [_, e] : textures_)
        if (device_.HasTexture(e.id)) device_.UnloadTexture(e.id);
}

RenderPipeline& RenderPipeline::Install(Runtime& rt, gfx::Device& device) {
    // A repeated call returns the installed pipeline and ignores the device passed in. It also
    // leaves before AddFrameStep, as a second step would render the frame twice.
    if (RenderPipeline* p = rt.Find<RenderPipeline>()) return *p;
    RenderPipeline& pipeline = rt.Install(std::make_unique<RenderPipeline>(device));
    rt.AddFrameStep(FramePhase::Render, [&pipeline](float) { pipeline.Render(); });
    return pipeline;
}

RenderPipeline* RenderPipeline::Current() {
    return Runtime::FindInCurrent<RenderPipeline>();
}

// [SECTION] stages and features

const char* RenderPipeline::StageName(RenderPassEvent point) {
    switch (point) {
    case RenderPassEvent::BeforeRendering:
        return "BeforeRendering";
    case RenderPassEvent::AfterOpaque:
        return "AfterOpaque";
    case RenderPassEvent::AfterTransparent:
        return "AfterTransparent";
    case RenderPassEvent::BeforeUI:
        return "BeforeUI";
    case RenderPassEvent::AfterUI:
        return "AfterUI";
    }
    return "?";
}

RenderPassEvent RenderPipeline::PointOf(int event) {
    RenderPassEvent at = RenderPassEvent::BeforeRendering;
    // The points ascend, so the last match wins: 450 gives AfterOpaque (300), 600 gives BeforeUI,
    // and -5 matches none and stays at BeforeRendering.
    for (RenderPassEvent p : kPoints)
        if (static_cast<int>(p) <= event) at = p;
    return at;
}

int RenderPipeline::AddStageCallback(const std::string& stage, StageCallback callback) {
    for (RenderPassEvent p : kPoints) {
        if (stage == StageName(p)) {
            // The token identifies the callback for RemoveStageCallback. The counter moves on
            // after each registration, so tokens are not handed out again after a removal.
            stages_.push_back({nextStageToken_, p, std::move(callback)});
            return nextStageToken_++;
        }
    }
    throw UsageError("RenderPipeline: no stage named '" + stage +
                     "' (stages: BeforeRendering, AfterOpaque, AfterTransparent, BeforeUI, AfterUI)");
}

void RenderPipeline::RemoveStageCallback(int token) {
    std::erase_if(stages_, [token](const Stage& s) { return s.token == token; });
}

void RenderPipeline::AddFeature(std::shared_ptr<ScriptableRendererFeature> feature) {
    if (!feature) return;
    // Create runs before the feature joins the list, so if it throws, the pipeline does not hold a
    // half-made feature.
    feature->Create();
    features_.push_back(std::move(feature));
}

void RenderPipeline::RemoveFeature(const ScriptableRendererFeature* feature) {
    std::erase_if(features_, [feature](const auto& f) { return f.get() == feature; });
}

void RenderPipeline::RecreateFeatures() {
    for (auto& f : features_)
        f->Create();
}

void RenderPipeline::RegisterFeatureType(const std::string& typeName, FeatureFactory factory) {
    // Registering a name again replaces the earlier factory.
    FeatureTypes()[typeName] = std::move(factory);
}

void RenderPipeline::LoadFeatures(ContentValue value, const std::string& file) {
    const nlohmann::json& data = JsonOf(value);
    if (!data.is_object()) throw ContentError(file, "pipeline data must be an object with \"features\"");
    for (auto it = data.begin(); it != data.end(); ++it)
        if (it.key() != "features")
            throw ContentError(file, "unknown key '" + it.key() + "' (known: features)");
    // Entries are read into this separate list first, so an error in the file throws while the
    // features in use are still untouched. An object without "features" is valid and leaves the
    // pipeline with none.
    std::vector<std::shared_ptr<ScriptableRendererFeature>> loaded;
    if (data.contains("features")) {
        const auto& list = data.at("features");
        if (!list.is_array()) throw ContentError(file, "'features' must be an array");
        for (size_t i = 0; i < list.size(); ++i) {
            const auto& entry = list[i];
            const std::string where = "features[" + std::to_string(i) + "]";
            if (!entry.is_object() || !entry.contains("type") || !entry.at("type").is_string())
                throw ContentError(file, where + ": needs a \"type\" string");
            const std::string type = entry.at("type").get<std::string>();
            auto f = FeatureTypes().find(type);
            if (f == FeatureTypes().end()) {
                std::string known;
                for (auto& [n, _] : FeatureTypes())
                    known += (known.empty() ? "" : ", ") + n;
                throw ContentError(file,
                                   where + ": unknown feature type '" + type + "' (known: " + known + ")");
            }
            auto feature = f->second();
            ReadContext ctx;
            ctx.file = file;
            ctx.object =
                "features[" + std::to_string(i) + "]"; // names the entry in checks a feature makes itself
            ctx.component = type;
            Archive ar(ValueOf(entry), ctx, "features[" + std::to_string(i) + "]");
            // The type was read straight from the JSON above, so the archive has to be told about
            // it before the check for unknown keys.
            ar.Consume("type");
            feature->Serialize(ar);
            ar.CheckNoUnknownKeys();
            // Fixups collected while reading run once the whole entry has been read and its keys
            // checked.
            for (auto& fix : ctx.fixups)
                fix();
            loaded.push_back(std::move(feature));
        }
    }
    features_.clear();
    for (auto& f : loaded)
        AddFeature(std::move(f));
}

void RenderPipeline::LoadAsset(const std::string& resourcePath) {
    const std::string file = Resources::FullPath(resourcePath + ".json");
    auto j = ReadJsonIfExists(resourcePath + ".json");
    if (!j) throw ContentError(file, "no render pipeline data there");
    LoadFeatures(ValueOf(*j), file);
}

// [SECTION] scale

void RenderPipeline::SetRenderScale(float scale) {
    // Clamping does not remove a NaN, hence the separate test; NaN and infinities fall back to
    // full scale.
    renderScale_ = std::isfinite(scale) ? std::clamp(scale, MinRenderScale, 1.0f) : 1.0f;
}

glm::ivec2 RenderPipeline::SceneSize(glm::ivec2 screen) const {
    if (renderScale_ >= 1.0f) return screen;
    // Rounds to the nearest pixel and never below one: at scale 0.5, a 1281 x 721 screen gives 641
    // x 361.
    auto side = [this](int v) { return std::max(1, static_cast<int>(std::lround(v * renderScale_))); };
    return {side(screen.x), side(screen.y)};
}

// [SECTION] globals

void RenderPipeline::SetGlobalFloat(const std::string& name, float value) {
    SetGlobalFloat(Shader::PropertyToID(name), value);
}

std::optional<float> RenderPipeline::GetGlobalFloat(const std::string& name) const {
    auto it = globalFloats_.find(Shader::PropertyToID(name));
    if (it == globalFloats_.end()) return std::nullopt;
    return it->second;
}

void RenderPipeline::SetGlobalTexture(const std::string& name, gfx::TextureRef texture) {
    SetGlobalTexture(Shader::PropertyToID(name), texture);
}

const gfx::TextureRef* RenderPipeline::FindGlobalTexture(int nameId) const {
    auto it = globalTextures_.find(nameId);
    if (it == globalTextures_.end()) return nullptr;
    // Target handles mean something only within the frame that made them. A global set in an
    // earlier frame is treated as unset, so MaterialTexture falls back to the material's own
    // texture.
    if (it->second.ref.kind == gfx::TextureRef::Kind::Target && it->second.frame != frameSerial_)
        return nullptr;
    return &it->second.ref;
}

std::optional<gfx::TextureRef> RenderPipeline::GetGlobalTexture(const std::string& name) const {
    const gfx::TextureRef* t = FindGlobalTexture(Shader::PropertyToID(name));
    if (!t) return std::nullopt;
    return *t;
}

// [SECTION] textures

gfx::TextureRef RenderPipeline::TextureFor(const std::shared_ptr<const Texture>& texture) {
    // Missing or empty images draw as white, so a material without a texture still shows its
    // colour.
    if (!texture || texture->image.Empty()) return gfx::TextureRef::White();
    auto it = textures_.find(texture.get());
    if (it != textures_.end()) {
        // The cache is keyed by address, and a freed asset's address can be reused. The entry
        // counts only if the asset it was made for is still alive and is this very one.
        if (auto live = it->second.asset.lock(); live == texture)
            return gfx::TextureRef::Texture(it->second.id);
        // Same address, new asset: the old one is gone.
        if (device_.HasTexture(it->second.id)) device_.UnloadTexture(it->second.id);
        textures_.erase(it);
    }
    const gfx::TextureId id = device_.LoadTexture(texture->image, texture->filter);
    // The entry refers to the asset weakly, so the cache does not keep it alive; SweepTextures
    // unloads the upload after the asset has gone.
    textures_[texture.get()] = TextureEntry{texture, id};
    return gfx::TextureRef::Texture(id);
}

gfx::TextureRef RenderPipeline::MaterialTexture(const Material& material) {
    if (!material.globalTexture.empty()) {
        if (const gfx::TextureRef* t = FindGlobalTexture(Shader::PropertyToID(material.globalTexture)))
            return *t;
    }
    return TextureFor(material.mainTexture);
}

void RenderPipeline::SweepTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.asset.expired()) {
            if (device_.HasTexture(it->second.id)) device_.UnloadTexture(it->second.id);
            // Erasing invalidates the iterator, so the loop continues from the one that erase
            // returns.
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

// [SECTION] command buffers

gfx::TargetHandle RenderPipeline::Resolve(const RenderTargetIdentifier& id) const {
    switch (id.kind) {
    case RenderTargetIdentifier::Kind::CameraTarget:
        // This is 0, the screen itself, when CollectPasses found no need for a separate target.
        return info_.cameraTarget;
    case RenderTargetIdentifier::Kind::Temporary:
        for (auto& [name, handle] : temporaries_)
            if (name == id.id) return handle;
        throw UsageError("render target '" + Shader::PropertyName(id.id) +
                         "' was not requested with GetTemporaryRT in this frame");
    case RenderTargetIdentifier::Kind::None:
        break;
    }
    throw UsageError("a render target identifier was used without naming a target");
}

void RenderPipeline::ExecuteCommandBuffer(const CommandBuffer& cmd) {
    // Temporaries and the camera target exist only while a frame is being built, so commands run
    // at other times would have nothing to resolve to.
    if (!inFrame_) throw UsageError("command buffer '" + cmd.name + "' executed outside a frame");
    using Op = CommandBuffer::OpType;
    for (const CommandBuffer::Op& op : cmd.ops()) {
        switch (op.type) {
        case Op::GetTemporaryRT: {
            // Sizes below one pixel (a large downsample of a small screen) become one pixel.
            const int w = std::max(1, op.width), h = std::max(1, op.height);
            auto it = std::find_if(temporaries_.begin(), temporaries_.end(),
                                   [&](const auto& t) { return t.first == op.id; });
            // Asking again for the same name and size keeps the existing target. With another size
            // the name moves to a new target, while commands already recorded go on using the old
            // handle.
            if (it != temporaries_.end() && list_.TargetSize(it->second) == glm::ivec2(w, h)) break;
            const gfx::TargetHandle handle = list_.RequestTarget(w, h);
            if (it != temporaries_.end())
                it->second = handle;
            else
                temporaries_.emplace_back(op.id, handle);
            break;
        }
        case Op::ReleaseTemporaryRT:
            // Releasing only forgets the name: commands recorded earlier keep their handle, but a
            // later Resolve of this name throws.
            std::erase_if(temporaries_, [&](const auto& t) { return t.first == op.id; });
            break;
        case Op::SetGlobalFloat:
            // Takes effect at this place in the buffer: a Blit before it has already read the
            // previous value. It stays set in later frames, as BeginFrame does not clear global
            // floats.
            globalFloats_[op.id] = op.value;
            break;
        case Op::SetGlobalTexture:
            // The name is resolved now, so releasing the temporary afterwards does not unset the
            // global for the rest of the frame.
            SetGlobalTexture(op.id, gfx::TextureRef::Target(Resolve(op.source)));
            break;
        case Op::SetRenderTarget:
            list_.SetTarget(Resolve(op.target));
            break;
        case Op::ClearRenderTarget:
            list_.ClearColor(op.color);
            break;
        case Op::Blit: {
            const gfx::TargetHandle src = Resolve(op.source);
            if (src == 0)
                throw UsageError("command buffer '" + cmd.name + "': the screen cannot be read by a copy");
            // The source was resolved first, so a bad source throws before the target is switched.
            list_.SetTarget(Resolve(op.target));
            const std::string& shaderName =
                op.material && !op.material->shader.empty() ? op.material->shader : std::string("copy");
            auto shader = gfx::BlitShader::Find(shaderName);
            if (!shader)
                throw UsageError("material '" + op.material->name + "' names no built-in shader ('" +
                                 shaderName + "')");
            auto params = gfx::BlitShader::FloatParams(*shader);
            std::array<float, 4> values{};
            if (params.size() > values.size())
                throw UsageError("shader '" + shaderName + "' reads too many floats");
            for (size_t i = 0; i < params.size(); ++i) {
                const std::string pname(params[i]);
                // The material's own value wins over a global of the same name. A float set by
                // neither is an error instead of a silent zero.
                if (op.material && op.material->HasFloat(pname)) {
                    values[i] = op.material->GetFloat(pname);
                } else if (auto g = globalFloats_.find(Shader::PropertyToID(pname));
                           g != globalFloats_.end()) {
                    values[i] = g->second;
                } else {
                    const std::string what = "shader '" + shaderName + "' reads '" + pname +
                                             "', which neither the material nor a global float sets";
                    // A material read from content is the content's fault: its file is named.
                    if (op.material && !op.material->name.empty() &&
                        Resources::IsSafeRelativePath(op.material->name + ".json") &&
                        Resources::FileExists(Resources::FullPath(op.material->name + ".json")))
                        throw ContentError(Resources::FullPath(op.material->name + ".json"),
                                           "field 'floats': " + what + " (copied by '" + cmd.name + "')");
                    throw UsageError("command buffer '" + cmd.name + "': " + what);
                }
            }
            const gfx::TextureRef source = gfx::TextureRef::Target(src);
            switch (params.size()) {
            case 0:
                list_.Blit(source, shaderName);
                break;
            case 1:
                list_.Blit(source, shaderName, {{params[0], values[0]}});
                break;
            case 2:
                list_.Blit(source, shaderName, {{params[0], values[0]}, {params[1], values[1]}});
                break;
            default:
                list_.Blit(source, shaderName,
                           {{params[0], values[0]}, {params[1], values[1]}, {params[2], values[2]}});
                break;
            }
            break;
        }
        }
    }
}

// [SECTION] frame

void RenderPipeline::BeginFrame() {
    // The list is emptied before SweepTextures runs at the end, so no recorded command still
    // refers to a texture that gets unloaded.
    list_.Clear();
    temporaries_.clear();
    ++frameSerial_; // targets of the last frame are gone, and globals that named them with them
    renderer_.Clear();
    passes_.clear();
    opaque_.clear();
    transparent_.clear();
    drawOrder_.clear();
    info_ = FrameInfo{};
    SweepTextures();
}

// Configure's commands are executed before colorAttachment is resolved, because the attachment may
// be a temporary that those very commands request. Execute then draws with that target bound, and
// FrameCleanup's commands run last, so they can release what Configure asked for.
void RenderPipeline::RunPass(ScriptableRenderPass& pass) {
    list_.Marker(pass.passName());
    // Pass objects can be used again in later frames, so a target chosen earlier is dropped before
    // Configure chooses anew.
    pass.ResetTarget();
    frameCmd_->Clear();
    pass.Configure(*frameCmd_, data_.cameraTargetDescriptor);
    ExecuteCommandBuffer(*frameCmd_);
    list_.SetTarget(Resolve(pass.colorAttachment()));
    pass.Execute(context_, data_);
    // Without this, Configure's commands would still be in the shared buffer and run a second time
    // along with the cleanup.
    frameCmd_->Clear();
    pass.FrameCleanup(*frameCmd_);
    ExecuteCommandBuffer(*frameCmd_);
    frameCmd_->Clear();
    ++info_.passesRun;
}

void RenderPipeline::RunPoint(RenderPassEvent point, gfx::TargetHandle base, bool restoreView) {
    list_.Marker(StageName(point));
    bool ran = false;
    // Indexed because a callback may grow stages_, which would invalidate iterators. One added for
    // the point now running is reached in this same loop.
    for (size_t i = 0; i < stages_.size(); ++i) {
        if (stages_[i].point != point) continue;
        StageCallback fn = stages_[i].fn; // a callback may add or remove callbacks
        fn(*this, list_);
        ran = true;
    }
    for (ScriptableRenderPass* pass : passes_) {
        if (PointOf(static_cast<int>(pass->renderPassEvent)) != point) continue;
        RunPass(*pass);
        ran = true;
    }
    // Callbacks and passes may leave another target or view set, so the base is bound again for
    // whatever is drawn next. If nothing ran, nothing changed and no commands are spent.
    if (!ran) return;
    list_.SetTarget(base);
    if (restoreView) list_.SetViewProjection(viewProjection_);
}

void RenderPipeline::BuildFrame() {
    if (inFrame_) throw UsageError("RenderPipeline: a frame is already being built");
    inFrame_ = true;
    // Resets the flag on the way out even when a pass or callback throws; otherwise the next frame
    // would be refused as already being built.
    struct Guard {
        bool& f;
        ~Guard() { f = false; }
    } guard{inFrame_};

    BeginFrame();
    const glm::ivec2 screen = device_.ScreenSize();
    Camera* cam = Camera::main();
    info_.camera = cam;
    data_.camera = cam;
    const glm::ivec2 scene = SceneSize(screen);
    data_.cameraTargetDescriptor = RenderTextureDescriptor{scene.x, scene.y, 0};
    if (cam) {
        // Order matters here: CollectPasses decides the camera target that DrawCamera binds, and
        // ViewOf stores the viewProjection_ that CullAndSort and DrawCamera read.
        CollectPasses(screen);
        const RenderView view = ViewOf(*cam);
        CullAndSort(view);
        DrawCamera(*cam, view, screen);
        CopyCameraToScreen();
        // A scene at a share of the screen's pixels: its canvases (speech bubbles and their text) are
        // drawn on the screen over it instead, at full resolution, so they stay sharp.
        if (cameraUiDrawer_ && SceneSize(screen) != screen) {
            list_.Marker("CameraUI");
            list_.SetTarget(0);
            cameraUiDrawer_(list_, screen, *cam);
        }
    } else {
        DrawWithoutCamera();
    }
    DrawInterface(screen);
}

void RenderPipeline::CollectPasses(glm::ivec2 screen) {
    for (auto& f : features_)
        if (f->isActive) f->AddRenderPasses(renderer_, data_);
    // These are plain pointers to passes that the features own, so a feature must keep its passes
    // alive until the frame is built.
    passes_.assign(renderer_.passes().begin(), renderer_.passes().end());
    // Insertion sort: stable, in place (std::stable_sort would allocate), and there are few passes.
    for (size_t i = 1; i < passes_.size(); ++i)
        for (size_t j = i; j > 0 && static_cast<int>(passes_[j - 1]->renderPassEvent) >
                                        static_cast<int>(passes_[j]->renderPassEvent);
             --j)
            std::swap(passes_[j - 1], passes_[j]);
    // Passes may read the camera image, and the screen cannot be read: render into a target. A scene at
    // less than the screen's pixels needs one too, to be stretched onto the screen.
    const glm::ivec2 scene = SceneSize(screen);
    // With no passes and full scale the target stays 0: the camera draws straight to the screen
    // and CopyCameraToScreen has nothing to do.
    if (!passes_.empty() || scene != screen) info_.cameraTarget = list_.RequestTarget(scene.x, scene.y);
}

RenderView RenderPipeline::ViewOf(const Camera& cam) {
    const Transform* ct = cam.transform();
    RenderView view;
    view.camera = &cam;
    view.pipeline = this;
    view.position = ct->position();
    view.forward = ct->forward();
    view.right = ct->right();
    view.up = ct->up();
    view.worldToCamera = cam.worldToCameraMatrix();
    view.cameraToWorld = glm::inverse(view.worldToCamera);
    viewProjection_ = cam.viewProjectionMatrix();
    return view;
}

void RenderPipeline::CullAndSort(const RenderView& view) {
    const auto planes = FrustumPlanes(viewProjection_);
    for (const Renderer* r : Renderer::All()) {
        if (!r->IsAlive() || !r->isActiveAndEnabled()) continue;
        const Bounds b = r->bounds();
        if (OutsideFrustum(planes, b)) {
            ++info_.culled;
            continue;
        }
        // Depth is the distance along the view direction, not to the eye, so objects on a plane
        // parallel to the screen get equal depths wherever they are in the picture.
        DrawItem item{r, r->sortingOrder, glm::dot(b.center() - view.position, view.forward),
                      r->GetInstanceID()};
        if (r->IsTransparent())
            transparent_.push_back(item);
        else
            opaque_.push_back(item);
    }
    // The camera target has no depth buffer: flat shapes cover each other by drawing the far ones first,
    // so the order holds from wherever the camera looks (list order would break once it moves round).
    auto drawsBefore = [](const DrawItem& a, const DrawItem& b) {
        // Sorting order comes first, then far before near: at equal order, depth 10 is drawn
        // before depth 4. The instance id settles ties, since std::sort is not stable and equal
        // items could otherwise swap between frames and flicker.
        if (a.order != b.order) return a.order < b.order;
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.id < b.id;
    };
    std::sort(opaque_.begin(), opaque_.end(), drawsBefore);
    std::sort(transparent_.begin(), transparent_.end(), drawsBefore);
}

void RenderPipeline::DrawCamera(const Camera& cam, const RenderView& view, glm::ivec2 screen) {
    const gfx::TargetHandle target = info_.cameraTarget;
    list_.Marker("Camera");
    // The target is bound and cleared before the first point runs, so whatever BeforeRendering
    // draws lies behind the scene and is not wiped.
    list_.SetTarget(target);
    list_.ClearColor(cam.backgroundColor);
    list_.SetViewProjection(viewProjection_);
    RunPoint(RenderPassEvent::BeforeRendering, target, true);
    info_.opaqueDrawn = DrawQueue("Opaque", opaque_, view);
    RunPoint(RenderPassEvent::AfterOpaque, target, true);
    // At full resolution the canvases go between the opaque and transparent queues, so transparent
    // renderers can cover them. At a reduced scale BuildFrame draws them after the copy instead.
    if (cameraUiDrawer_ && SceneSize(screen) == screen) {
        list_.Marker("CameraUI");
        cameraUiDrawer_(list_, screen, cam);
        // The drawer may have set its own target and projection, and the transparent queue needs
        // the camera's.
        list_.SetTarget(target);
        list_.SetViewProjection(viewProjection_);
    }
    info_.transparentDrawn = DrawQueue("Transparent", transparent_, view);
    RunPoint(RenderPassEvent::AfterTransparent, target, true);
}

size_t RenderPipeline::DrawQueue(const char* marker, const std::vector<DrawItem>& queue,
                                 const RenderView& view) {
    list_.Marker(marker);
    for (const DrawItem& d : queue) {
        d.renderer->Draw(list_, view);
        // Records what was actually drawn, in order, across both queues; culled renderers do not
        // appear.
        drawOrder_.push_back(d.renderer);
    }
    return queue.size();
}

void RenderPipeline::CopyCameraToScreen() {
    if (info_.cameraTarget == 0) return;
    list_.Marker("CameraToScreen");
    list_.SetTarget(0);
    // The blit also stretches: a scene rendered at reduced scale fills the whole screen here.
    list_.Blit(gfx::TextureRef::Target(info_.cameraTarget), "copy");
}

void RenderPipeline::DrawWithoutCamera() {
    // No camera: the world is not drawn, the interface still is.
    list_.Marker("Camera");
    list_.SetTarget(0);
    list_.ClearColor(glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
    // Passes are collected only when there is a camera, so at these points just the stage
    // callbacks run. There is no view to restore either.
    for (RenderPassEvent p :
         {RenderPassEvent::BeforeRendering, RenderPassEvent::AfterOpaque, RenderPassEvent::AfterTransparent})
        RunPoint(p, 0, false);
}

void RenderPipeline::DrawInterface(glm::ivec2 screen) {
    RunPoint(RenderPassEvent::BeforeUI, 0, false);
    list_.Marker("UI");
    if (uiDrawer_) {
        // Bound explicitly because earlier steps, such as the camera's canvases, may have left
        // another target set.
        list_.SetTarget(0);
        uiDrawer_(list_, screen);
    }
    RunPoint(RenderPassEvent::AfterUI, 0, false);
}

void RenderPipeline::Render() {
    // A refusal skips building as well as executing, so callbacks and passes do not run in that
    // frame. If BuildFrame throws, the unfinished list is not sent to the device.
    if (drawThisFrame && !drawThisFrame()) return;
    BuildFrame();
    device_.Execute(list_);
}

} // namespace engine
