/*
 * Builds a runtime from a BootConfig and steps it frame by frame. The constructor and the static
 * Prepare share SetUp and InstallModules, so a runtime made elsewhere gets the same platform,
 * content root and modules, while only the constructor adds pixels, sound and input sources.
 * Application, Resources and Input are reached through static calls, so a Runtime::Scope is opened
 * around them.
 */
#include "app/Boot.h"

#include <limits>

#include "app/GameSounds.h"
#include "app/GameTypes.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/ContentError.h"
#include "platform/core/Resources.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/input/model/Input.h"
#include "platform/serialize/ContentReader.h"
#include "platform/serialize/Settings.h"

void Boot::RegisterTypes() {
    engine::RegisterPlatformTypes();
    RegisterGameTypes();
}

namespace {

// Step 2 on a fresh runtime: what it plays as and where its content is.
void SetUp(engine::Runtime& rt, const BootConfig& config) {
    engine::Runtime::Scope scope(rt);
    if (config.platform) engine::Application::SetPlatform(*config.platform);
    engine::Resources::SetContentRoot(config.contentRoot);
}

void InstallModules(engine::Runtime& rt, const BootConfig& config) {
    if (config.contentOnly)
        engine::InstallContentReader(rt);
    else
        engine::InstallPlatform(rt);
}

} // namespace

void Boot::Prepare(engine::Runtime& rt, const BootConfig& config) {
    SetUp(rt, config);
    InstallModules(rt, config);
}

void Boot::ListScenes(engine::Runtime& rt) {
    rt.LoadBuildList();
    if (rt.buildList().empty()) {
        engine::Runtime::Scope scope(rt);
        throw engine::ContentError(engine::Resources::FullPath("build.json"), "no scenes");
    }
}

// ListScenes has already thrown on an empty list, so front() has an entry to name.
engine::Scene* Boot::Launch(engine::Runtime& rt, const std::string& scene) {
    ListScenes(rt);
    return rt.LoadSceneNow(scene.empty() ? rt.buildList().front().name : scene);
}

Boot::Boot(BootConfig config) {
    if (!config.dataDir.empty()) engine::Settings::SetDataDirectory(config.dataDir);
    RegisterTypes();
    runtime_ = std::make_unique<engine::Runtime>();
    engine::Runtime::Scope scope(*runtime_);
    SetUp(*runtime_, config);
    // Made between SetUp and InstallModules, so the modules are installed with the host in place;
    // Attach has to wait until they are in.
    if (config.renderHost) render_ = config.renderHost();
    InstallModules(*runtime_, config);
    if (render_) render_->Attach(*runtime_);
    if (!config.contentOnly)
        InstallGameSounds(*runtime_, engine::audio::InstallAudio(
                                         *runtime_, config.audioDevice ? config.audioDevice() : nullptr));
    for (auto& source : config.inputs)
        engine::Input::AddSource(source);
    if (config.beforeLaunch) config.beforeLaunch(*runtime_);
    if (config.launch) Launch(*runtime_, config.launchScene);
}

// Defaulted here, with Runtime.h included, because the header itself only forward-declares Runtime
// and unique_ptr needs the full type to delete it.
Boot::~Boot() = default;

void Boot::Frame(float dt) {
    if (render_) render_->BeforeFrame();
    runtime_->RunFrame(dt);
    if (render_) render_->AfterFrame(runtime_->frameCount());
}

// A negative count becomes the largest long, while 0 stays a bound of no frames.
long Boot::Run(engine::FrameClock clock, float dt, long frames, const std::function<bool()>& stop) {
    engine::Runtime::Scope scope(*runtime_);
    const long bound = frames < 0 ? std::numeric_limits<long>::max() : frames;
    if (!render_) return engine::RunHeadless(*runtime_, dt, bound, stop);
    return engine::RunRendered(*runtime_, *render_, clock, dt, bound, stop);
}
