#pragma once
// Boot: the one way the game starts. The desktop window, offscreen and headless runs, the web page, the
// tools that play or read the game, and the tests and benchmarks that need its content all start here:
//   1. every component type the content can name is registered (the runtime's and the game's);
//   2. a runtime is made, with the platform it plays as and its content root;
//   3. the render host, when there are pixels, is made inside it (it sizes the screen), the platform's
//      modules are installed in frame order, the host attaches its pipeline, and the sound goes to the
//      host's audio device (a silent one unless the host gives one);
//   4. the input sources are added and the host's own set-up runs (beforeLaunch);
//   5. the build list is read and the launch scene loaded (the list's first unless named).
// A host then supplies only its frame: Run for a loop of our own (headless, offscreen, a window), Frame
// for a loop someone else drives (the browser's animation frames).
//
// Code that has a runtime already (a test fixture's) takes the steps it needs: RegisterTypes, Prepare
// (steps 2 and 3 without pixels) and Launch (step 5).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Application.h"
#include "platform/host/Engine.h"
#include "platform/host/RenderHost.h"

namespace engine {
namespace audio {
class AudioDevice;
}
class InputSource;
class Runtime;
class Scene;
} // namespace engine

struct BootConfig {
    // The content folder: build list, scenes, templates and assets.
    std::string contentRoot;
    // The settings folder (the host's configuration, set before the runtime); empty leaves it as it is.
    std::string dataDir;
    // The platform the game plays as; unset: the one it was built for.
    std::optional<engine::RuntimePlatform> platform;
    // Only the content reader, no frame modules: for tools that read files and run no frame.
    bool contentOnly = false;
    // Pixels: made inside the runtime; none runs headless.
    std::function<std::unique_ptr<engine::RenderHost>()> renderHost;
    // Where the mix goes (speakers, a WAV file); unset: a silent device, the mix made and let go.
    std::function<std::unique_ptr<engine::audio::AudioDevice>()> audioDevice;
    std::vector<std::shared_ptr<engine::InputSource>> inputs;
    // The host's own set-up, once the platform is in and before the launch scene loads.
    std::function<void(engine::Runtime&)> beforeLaunch;
    // Whether to load the launch scene, and which (empty: the first of the build list).
    bool launch = true;
    std::string launchScene;
};

class Boot {
public:
    static constexpr long kUnbounded = -1;

    // Step 1; safe to call more than once.
    static void RegisterTypes();
    // Steps 2 and 3 on a runtime made elsewhere, without pixels: platform, content root, modules.
    static void Prepare(engine::Runtime& rt, const BootConfig& config);
    // The build list (one with no scenes is a ContentError naming build.json).
    static void ListScenes(engine::Runtime& rt);
    // Step 5: the build list and the launch scene (empty: the list's first).
    static engine::Scene* Launch(engine::Runtime& rt, const std::string& scene = "");

    // Every step, into a runtime of its own.
    explicit Boot(BootConfig config);
    ~Boot();
    Boot(const Boot&) = delete;
    Boot& operator=(const Boot&) = delete;

    engine::Runtime& runtime() { return *runtime_; }
    engine::RenderHost* renderHost() { return render_.get(); }

    // One frame of `dt` seconds between the render host's BeforeFrame and AfterFrame.
    void Frame(float dt);
    // Frames until `frames` have run (kUnbounded: no bound), the game quits (a window's close asks it
    // to), or `stop` says so. `clock` paces rendered runs; headless runs always take the fixed step `dt`.
    // Returns the number of frames run.
    long Run(engine::FrameClock clock, float dt, long frames = kUnbounded,
             const std::function<bool()>& stop = {});

private:
    // The render host outlives the runtime: the runtime's pipeline draws through it until the end.
    std::unique_ptr<engine::RenderHost> render_;
    std::unique_ptr<engine::Runtime> runtime_;
};
