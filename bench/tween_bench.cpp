// Cost of the tween engine's frame update with many running tweens, and how many heap
// allocations a steady-state update makes (counted by replacing the global operator new).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "platform/tween/TweenManager.h"

namespace {
std::atomic<long long> g_allocations{0};
}

// Not inlined, so the compiler does not pair malloc/free across the replacement and warn.
[[gnu::noinline]] void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using engine::Ease;
using engine::LoopType;
using engine::Tween;
using engine::TweenManager;

constexpr float kFrame = 1.0f / 60.0f;

// Runs the manager's update in the timed loop and reports allocations per update.
void RunUpdates(benchmark::State& state, TweenManager& tweens, int count) {
    for (int i = 0; i < 10; ++i)
        tweens.Update(kFrame); // every tween has begun: steady state
    const long long before = g_allocations.load();
    long long updates = 0;
    for (auto _ : state) {
        tweens.Update(kFrame);
        ++updates;
    }
    const long long allocations = g_allocations.load() - before;
    state.counters["allocs_per_update"] = static_cast<double>(allocations) / static_cast<double>(updates);
    state.counters["tweens"] = count;
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_UpdateFloatTweens(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    std::vector<float> values(static_cast<std::size_t>(count), 0.0f);
    TweenManager tweens;
    for (float& v : values)
        tweens.To<float>([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 0.5f)
            .SetEase(Ease::InOutSine)
            .SetLoops(-1, LoopType::Yoyo);
    RunUpdates(state, tweens, count);
    benchmark::DoNotOptimize(values.data());
}
BENCHMARK(BM_UpdateFloatTweens)->Arg(1000);

// The mix a scene produces: moves, colour blinks, turns, punches, with per-update callbacks and
// liveness tests on every one.
void BM_UpdateMixedTweens(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    struct Thing {
        glm::vec3 position{0.0f};
        glm::vec4 colour{1.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
        int updates = 0;
        bool alive = true;
    };
    std::vector<Thing> things(static_cast<std::size_t>(count / 4));
    TweenManager tweens;
    const glm::quat turn = glm::angleAxis(1.0f, glm::vec3(0.0f, 1.0f, 0.0f));
    for (Thing& t : things) {
        auto alive = [&t] { return t.alive; };
        tweens
            .To<glm::vec3>([&t] { return t.position; }, [&t](glm::vec3 p) { t.position = p; },
                           glm::vec3(1.0f), 0.7f)
            .SetLoops(-1, LoopType::Yoyo)
            .SetTarget(&t, alive)
            .OnUpdate([&t] { ++t.updates; });
        tweens
            .To<glm::vec4>([&t] { return t.colour; }, [&t](glm::vec4 c) { t.colour = c; }, glm::vec4(0.0f),
                           0.3f)
            .SetLoops(-1, LoopType::Yoyo)
            .SetTarget(&t, alive);
        tweens.To<glm::quat>([&t] { return t.rotation; }, [&t](glm::quat q) { t.rotation = q; }, turn, 0.5f)
            .SetLoops(-1, LoopType::Yoyo)
            .SetTarget(&t, alive);
        tweens.Punch([&t] { return t.scale; }, [&t](glm::vec3 s) { t.scale = s; }, glm::vec3(0.2f), 0.3f)
            .SetLoops(-1)
            .SetTarget(&t, alive);
    }
    RunUpdates(state, tweens, static_cast<int>(things.size()) * 4);
    benchmark::DoNotOptimize(things.data());
}
BENCHMARK(BM_UpdateMixedTweens)->Arg(1000);

// Starting and finishing tweens once the pool is warm: a short tween per iteration.
void BM_StartAndCompleteTween(benchmark::State& state) {
    TweenManager tweens;
    tweens.Reserve(1024);
    float value = 0.0f;
    const long long before = g_allocations.load();
    for (auto _ : state) {
        tweens.To<float>([&value] { return value; }, [&value](float v) { value = v; }, 1.0f, 0.0f);
        tweens.Update(kFrame);
    }
    state.counters["allocs_per_tween"] =
        static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations());
    benchmark::DoNotOptimize(value);
}
BENCHMARK(BM_StartAndCompleteTween);

} // namespace
