// Runtime core costs: one frame with 1,000 updating objects and 100 running routines, and reading a
// 500-object scene file. Allocations per steady-state frame are counted (expected 0).
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include <filesystem>
#include <fstream>
#include <random>

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/Resources.h"
#include "platform/core/Routine.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/host/Engine.h"
#include "platform/serialize/Archive.h"
#include "platform/serialize/SceneFile.h"

namespace {

// A component with a small, real cost per frame: one transform read and one write. Both benchmarks
// use it, created directly in one and by its type name from the scene file in the other.
class Spinner : public engine::Behaviour {
public:
    float speed = 90.0f;
    void Serialize(engine::Archive& ar) override {
        // The base call keeps Behaviour's own fields in the archive alongside speed.
        Behaviour::Serialize(ar);
        ar.Field("speed", speed);
    }

protected:
    void Update() override {
        glm::vec3 p = transform()->localPosition();
        // A fixed step per update, independent of frame time: 0.09 at the default speed of 90.
        p.x += speed * 0.001f;
        transform()->SetLocalPosition(p);
    }
};

// Never finishes, so the number of running routines stays constant while frames are timed. It
// keeps a reference, so the counter must stay alive as long as the routine can be resumed.
engine::Routine Ticker(int& ticks) {
    for (;;) {
        ++ticks;
        co_await engine::NextFrame();
    }
}

void Setup() {
    engine::Log::SetEcho(false);
    engine::RegisterPlatformTypes();
    // The name has to equal the "type" string written into the generated scene.
    engine::Registry::Instance().Add<Spinner>("Spinner");
}

void BM_FrameStep_1000Objects_100Routines(benchmark::State& state) {
    Setup();
    engine::Runtime rt;
    engine::InstallPlatform(rt);
    std::vector<Spinner*> spinners;
    for (int i = 0; i < 1000; ++i)
        spinners.push_back(rt.CreateGameObject("O" + std::to_string(i))->AddComponent<Spinner>());
    int ticks = 0;
    // Only the first 100 of the 1,000 objects carry a routine, and all of them increment the same
    // counter.
    for (int i = 0; i < 100; ++i)
        spinners[static_cast<size_t>(i)]->StartRoutine(Ticker(ticks));
    // Runs the first frame ahead of the snapshot, so one-time start-up work is neither timed nor
    // counted.
    rt.RunFrame(1.0f / 60.0f);
    const long long before = g_allocations.load();
    for (auto _ : state)
        rt.RunFrame(1.0f / 60.0f);
    state.counters["allocs/frame"] =
        static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations());
    benchmark::DoNotOptimize(ticks);
    state.counters["objects"] = 1000;
    state.counters["routines"] = static_cast<double>(rt.runningRoutineCount());
}
BENCHMARK(BM_FrameStep_1000Objects_100Routines)->Unit(benchmark::kMicrosecond);

// Writes its own scene once, outside the timed loop: 100 roots with 4 children each, 100 * (1 + 4)
// = 500 objects.
void BM_LoadScene_500Objects(benchmark::State& state) {
    Setup();
    auto dir = std::filesystem::temp_directory_path() / "quill-bench-content";
    std::filesystem::create_directories(dir / "Scenes");
    {
        nlohmann::json objects = nlohmann::json::array();
        for (int i = 0; i < 100; ++i) {
            nlohmann::json root = {{"id", "r" + std::to_string(i)},
                                   {"name", "Root" + std::to_string(i)},
                                   {"transform", {{"position", {i, 0, 0}}, {"rotation", {0, 90, 0}}}},
                                   {"components", {{{"type", "Spinner"}, {"speed", 1.5}}}}};
            nlohmann::json children = nlohmann::json::array();
            for (int k = 0; k < 4; ++k)
                children.push_back({{"name", "Child" + std::to_string(k)},
                                    {"transform", {{"position", {0, k, 0}}}},
                                    {"components", {{{"type", "Spinner"}}}}});
            root["children"] = children;
            objects.push_back(root);
        }
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the loop reads it.
        std::ofstream(dir / "Scenes/Big.scene.json") << nlohmann::json{{"objects", objects}}.dump();
    }
    for (auto _ : state) {
        // A new runtime for each iteration keeps loaded objects from piling up. Its construction
        // and destruction are part of the measured time.
        engine::Runtime rt;
        engine::Resources::SetContentRoot(dir.string());
        engine::Scene* s = rt.CreateScene("Big");
        auto created = engine::SceneFile::LoadScene(rt, *s, "Scenes/Big");
        benchmark::DoNotOptimize(created.size());
        // The count check is kept off the clock; timing resumes before the runtime is torn down.
        state.PauseTiming();
        if (created.size() != 500) state.SkipWithError("expected 500 objects");
        state.ResumeTiming();
    }
    state.counters["objects"] = 500;
}
BENCHMARK(BM_LoadScene_500Objects)->Unit(benchmark::kMillisecond);

} // namespace
