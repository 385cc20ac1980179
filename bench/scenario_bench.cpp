// The busiest frame of a scenario: the girlfriend scene (scenario 1D's test cast, tests/scenarios/content)
// in its drawing phase, the player drawing a stroke, the dialogue panel typing a long line, the
// girlfriend's speech animation and both bystanders laughing. Headless (no rendering) and offscreen at
// 1080 x 1920 through GLES (software GL on CI machines). Reports frame time and allocations per frame.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>

#include "app/Boot.h"
#include "dialogue/CharacterAnimatorController.h"
#include "dialogue/DialogueManager.h"
#include "environment/NPCAnimatorController.h"
#include "gestures/GestureInputHandler.h"
#include "gestures/GestureManager.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Screen.h"
#include "platform/graphics/gles/GlesDevice.h"
#include "platform/graphics/gles/GlesHost.h"
#include "platform/graphics/scene/RenderPipeline.h"
#include "platform/host/Engine.h"
#include "platform/input/model/Input.h"
#include "platform/serialize/JsonReader.h"
#include "platform/serialize/Prefab.h"
#include "platform/ui/UiRenderer.h"

namespace {

namespace fs = std::filesystem;

// The game's content with the scenario test room and casts laid over it, in a folder of its own.
fs::path BenchContent() {
    const fs::path dir = fs::temp_directory_path() / "quill-bench-scenario";
    fs::remove_all(dir);
    fs::copy(QUILL_CONTENT_DIR, dir, fs::copy_options::recursive);
    fs::copy(fs::path(QUILL_CONTENT_DIR).parent_path() / "tests/scenarios/content", dir,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    std::ofstream(dir / "build.json") << R"({"scenes": ["Scenes/ScenarioRoom"]})";
    return dir;
}

// Plays the scene up to the open drawing phase, then keeps the frame busy: a stroke drawn in the draw
// area (one point a frame, a new stroke every 90 frames, the drawing cleared every third stroke), the
// long line typed again whenever it has finished, and every character and bystander asked to animate.
class BusyScene {
public:
    explicit BusyScene(engine::Runtime& rt) : rt_(rt) {
        Boot::Launch(rt, "ScenarioRoom");
        DialogueManager::Instance()->InitializeDialog(
            engine::Resources::Load<DialogueDataSO>("Dialogue/Scenarios"));
        auto cast = engine::ReadJsonIfExists("Scenarios/Test_1D.prefab.json");
        (*cast)["objects"][0]["components"][0]["isFirstSequence"] = false;
        std::ofstream(fs::path(engine::Resources::ContentRoot()) / "Scenarios/Bench_1D.prefab.json")
            << cast->dump();
        engine::Resources::ClearCache();
        rt.Instantiate(*engine::Resources::Load<engine::Prefab>("Scenarios/Bench_1D"));
        for (int i = 0; i < 2400 && !DrawingOpen(); ++i)
            rt.RunFrame(dt);
        ok_ = DrawingOpen();
        characters_ = rt.FindObjectsOfType<CharacterAnimatorController>();
        bystanders_ = rt.FindObjectsOfType<NPCAnimatorController>();
    }
    bool ok() const { return ok_; }

    // Returns whether the frame was steady: no press or release, no line cleared, no dialogue or
    // animation started - only held drawing, typing text and running animations.
    bool Frame() {
        const int f = frame_++;
        bool steady = true;
        const int t = f % 90;
        const float a = static_cast<float>(f) * 0.07f;
        const float x = 540.0f + 250.0f * std::cos(a), y = 1100.0f + 250.0f * std::sin(a);
        using Kind = engine::PointerEvent::Kind;
        if (t == 0)
            engine::Input::Push(engine::PointerEvent{Kind::Down, x, y, 0, false});
        else if (t == 89)
            engine::Input::Push(engine::PointerEvent{Kind::Up, x, y, 0, false});
        else
            engine::Input::Push(engine::PointerEvent{Kind::Move, x, y, 0, false});
        // The frame after a release still sees it.
        if (t == 0 || t == 89 || t == 1) steady = false;
        if (f % 270 == 269) {
            GestureManager::Instance()->InputHandler()->ClearLine();
            steady = false;
        }
        if (!DialogueManager::Instance()->IsShowingDialogue() || f % 600 == 0) {
            DialogueManager::Instance()->StartConversation(9, false);
            steady = false;
        }
        if (f % 120 == 0) {
            for (CharacterAnimatorController* c : characters_)
                c->SetSpeechIndex(1);
            for (NPCAnimatorController* b : bystanders_)
                b->SetToLaugh();
            steady = false;
        }
        rt_.RunFrame(dt);
        return steady;
    }

    static constexpr float dt = 1.0f / 60.0f;

private:
    static bool DrawingOpen() {
        return GestureManager::Instance() && GestureManager::Instance()->IsDrawing() &&
               GestureManager::Instance()->InputHandler()->canInput;
    }
    engine::Runtime& rt_;
    bool ok_ = false;
    int frame_ = 0;
    std::vector<CharacterAnimatorController*> characters_;
    std::vector<NPCAnimatorController*> bystanders_;
};

BootConfig BenchBoot() {
    BootConfig config;
    config.contentRoot = BenchContent().string();
    return config;
}

void Setup() {
    engine::Log::SetEcho(false);
    Boot::RegisterTypes();
}

void Measure(benchmark::State& state, BusyScene& scene) {
    if (!scene.ok()) {
        state.SkipWithError("the drawing phase never opened");
        return;
    }
    for (int i = 0; i < 300; ++i)
        scene.Frame(); // past the first strokes and lines
    const long long before = g_allocations.load();
    long long steadyAllocations = 0;
    long steadyFrames = 0;
    for (auto _ : state) {
        const long long frameStart = g_allocations.load();
        if (scene.Frame()) {
            steadyAllocations += g_allocations.load() - frameStart;
            ++steadyFrames;
        }
    }
    state.counters["allocs/frame"] =
        static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations());
    // Steady frames (see BusyScene::Frame) should allocate nothing; the others start things.
    state.counters["allocs/steady_frame"] =
        steadyFrames > 0 ? static_cast<double>(steadyAllocations) / static_cast<double>(steadyFrames) : -1.0;
    // What the frame held at the end, so a run that drew nothing or showed no dialogue is visible.
    state.counters["points"] =
        static_cast<double>(GestureManager::Instance()->InputHandler()->Points().size());
    state.counters["dialogue"] = DialogueManager::Instance()->IsShowingDialogue() ? 1 : 0;
}

void BM_ScenarioDrawingFrame_Headless(benchmark::State& state) {
    Setup();
    engine::Runtime rt;
    Boot::Prepare(rt, BenchBoot());
    BusyScene scene(rt);
    Measure(state, scene);
}
BENCHMARK(BM_ScenarioDrawingFrame_Headless)->Unit(benchmark::kMicrosecond)->Iterations(3000);

void BM_ScenarioDrawingFrame_Offscreen_1080x1920(benchmark::State& state) {
    Setup();
    engine::gfx::HostOptions o;
    std::unique_ptr<engine::gfx::GlesHost> host;
    try {
        host = std::make_unique<engine::gfx::GlesHost>(o);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    engine::gfx::GlesDevice device(*host);
    engine::UiRenderer ui(device);
    {
        engine::Runtime rt;
        Boot::Prepare(rt, BenchBoot());
        engine::Screen::width = o.width;
        engine::Screen::height = o.height;
        auto& pipeline = engine::RenderPipeline::Install(rt, device);
        pipeline.SetUiDrawer(
            [&](engine::gfx::DrawList& list, glm::ivec2 size) { ui.Append(rt, list, size); });
        BusyScene scene(rt);
        Measure(state, scene);
    }
}
BENCHMARK(BM_ScenarioDrawingFrame_Offscreen_1080x1920)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(600);

} // namespace
