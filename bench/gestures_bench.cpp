// The drawing phase's per-frame and per-submission costs in the real gesture test scene
// (content/Scenes/GestureTest.scene.json, the test gesture set): a frame with the pointer held inside
// the draw area (the input handler records a point and a line vertex, the marker follows and asks the
// interface whether the finger is over a control), one submission (classification, log line, clear),
// the pointer-over-interface query alone, and the plain recognizer on the same drawing for reference.
// Allocations per iteration are counted by replacing the global operator new in this program.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>

#include "app/Boot.h"
#include "gestures/GestureInputHandler.h"
#include "gestures/GestureManager.h"
#include "gestures/GestureTypes.h"
#include "motion/Utility.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Runtime.h"
#include "platform/graphics/scene/GraphicsTypes.h"
#include "platform/host/Engine.h"
#include "platform/input/model/Input.h"
#include "platform/recognizer/Recognizer.h"
#include "platform/recognizer/TemplateReader.h"
#include "platform/serialize/SceneFile.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

// The test scene with an open drawing phase, input on.
struct Phase {
    std::unique_ptr<engine::Runtime> rt;
    GestureInputHandler* handler = nullptr;

    Phase() {
        engine::Log::SetEcho(false);
        Boot::RegisterTypes();
        rt = std::make_unique<engine::Runtime>();
        BootConfig config;
        config.contentRoot = QUILL_CONTENT_DIR;
        Boot::Prepare(*rt, config);
        engine::Scene* scene = rt->CreateScene("GestureTest");
        auto created = engine::SceneFile::LoadScene(*rt, *scene, "Scenes/GestureTest");
        for (engine::GameObject* go : created)
            if (go->IsAlive() && go->activeInHierarchy())
                for (size_t i = 0; i < go->components().size(); ++i)
                    rt->Activate(go->components()[i].get());
        rt->RunFrame(kDt);
        GestureManager::Instance()->BeginDrawing(engine::Resources::Load<GestureDataSO>("GestureSet/Test"),
                                                 false);
        handler = GestureManager::Instance()->InputHandler();
        for (int i = 0; i < 60 && !handler->canInput; ++i)
            rt->RunFrame(kDt);
        engine::Input::Push({engine::PointerEvent::Kind::Move, 540, 1000, 0, false});
        rt->RunFrame(kDt);
    }
    ~Phase() {
        rt.reset(); // its assets go with it
    }
};

std::vector<engine::recognizer::Point> CheckDrawing() {
    auto data = engine::recognizer::TemplateReader::ReadDataFile(std::string(QUILL_CONTENT_DIR) +
                                                                 "/GestureSet/Check.xml");
    for (auto& p : data.points) {
        p.x = p.x * 0.8f + 60.0f;
        p.y = p.y * 0.8f - 40.0f;
    }
    return data.points;
}

void BM_HeldFrameWhileDrawing(benchmark::State& state) {
    Phase phase;
    engine::Input::Push({engine::PointerEvent::Kind::Down, 400, 900, 0, false});
    phase.rt->RunFrame(kDt);
    long frame = 0;
    const long long before = g_allocations.load();
    long long heldAllocations = 0;
    long heldFrames = 0;
    bool strokeBegins = false;
    for (auto _ : state) {
        // A slow circle inside the draw area; a new drawing every 120 frames keeps the line short.
        const float a = static_cast<float>(frame % 120) * 0.05f;
        engine::Input::Push(
            {engine::PointerEvent::Kind::Move, 540 + 200 * std::cos(a), 1100 + 200 * std::sin(a), 0, false});
        const long long frameStart = g_allocations.load();
        phase.rt->RunFrame(kDt);
        if (!strokeBegins) {
            heldAllocations += g_allocations.load() - frameStart;
            ++heldFrames;
        }
        strokeBegins = false;
        if (++frame % 120 == 0) {
            phase.handler->ClearLine();
            engine::Input::Push({engine::PointerEvent::Kind::Up, 540, 1100, 0, false});
            engine::Input::Push({engine::PointerEvent::Kind::Down, 540, 1100, 0, false});
            strokeBegins = true; // the next frame makes the new stroke's line object
        }
    }
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(g_allocations.load() - before) /
                                                        static_cast<double>(state.iterations()));
    // Frames that only add a point to the stroke; they should allocate nothing.
    state.counters["allocs/held_frame"] = benchmark::Counter(
        heldFrames > 0 ? static_cast<double>(heldAllocations) / static_cast<double>(heldFrames) : -1.0);
    state.counters["points"] =
        static_cast<double>(phase.handler->Points().size()); // of the drawing at the end
}
BENCHMARK(BM_HeldFrameWhileDrawing);

void BM_IdleFrameWithOpenPhase(benchmark::State& state) {
    Phase phase;
    const long long before = g_allocations.load();
    for (auto _ : state)
        phase.rt->RunFrame(kDt);
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(g_allocations.load() - before) /
                                                        static_cast<double>(state.iterations()));
}
BENCHMARK(BM_IdleFrameWithOpenPhase);

void BM_RecognizeSubmission(benchmark::State& state) {
    Phase phase;
    const auto drawing = CheckDrawing();
    const long long before = g_allocations.load();
    for (auto _ : state) {
        phase.handler->ReplaceDrawing(drawing);
        phase.handler->Recognize();
    }
    state.counters["allocs/call"] = benchmark::Counter(static_cast<double>(g_allocations.load() - before) /
                                                       static_cast<double>(state.iterations()));
    state.SetLabel(phase.handler->Message().substr(0, phase.handler->Message().find(' ', 6)));
}
BENCHMARK(BM_RecognizeSubmission);

void BM_PlainClassifySameDrawing(benchmark::State& state) {
    Phase phase;
    const engine::recognizer::PointCloud candidate("", CheckDrawing());
    for (auto _ : state)
        benchmark::DoNotOptimize(
            engine::recognizer::Recognizer::Classify(candidate, phase.handler->TrainingSet()));
}
BENCHMARK(BM_PlainClassifySameDrawing);

void BM_CustomIsFingerOverUI(benchmark::State& state) {
    Phase phase;
    // Over the submit button: one raycast, one hit logged.
    engine::Input::Push({engine::PointerEvent::Kind::Move, 340, 210, 0, false});
    phase.rt->RunFrame(kDt);
    Utility* utility = Utility::instance();
    const long long before = g_allocations.load();
    for (auto _ : state)
        benchmark::DoNotOptimize(utility->CustomIsFingerOverUI());
    state.counters["allocs/call"] = benchmark::Counter(static_cast<double>(g_allocations.load() - before) /
                                                       static_cast<double>(state.iterations()));
}
BENCHMARK(BM_CustomIsFingerOverUI);

} // namespace
