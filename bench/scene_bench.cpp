// Scene-side costs: building the frame's draw list from 200 shape renderers (with and without a
// blur-style renderer feature), raycasts against 100 colliders, and the collision-begin step with
// 100 colliders; with the heap allocations a steady-state frame makes (global operator new counted).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/graphics/null/NullDevice.h"
#include "platform/graphics/scene/Camera.h"
#include "platform/graphics/scene/CommandBuffer.h"
#include "platform/graphics/scene/CommandBufferPool.h"
#include "platform/graphics/scene/Material.h"
#include "platform/graphics/scene/RenderPipeline.h"
#include "platform/graphics/scene/ScriptableRenderContext.h"
#include "platform/graphics/scene/ScriptableRenderPass.h"
#include "platform/graphics/scene/ScriptableRenderer.h"
#include "platform/graphics/scene/ScriptableRendererFeature.h"
#include "platform/graphics/scene/Shader.h"
#include "platform/graphics/scene/ShapeRenderer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace {
// Counts heap allocations for the whole program and uses the count in two groups of benchmarks.
// ShapeScene and ColliderScene each build a Runtime from index-derived positions, so every run
// repeats the same work. The shape benchmarks share RunFrames, which warms the pipeline and then
// times either Render or BuildFrame. The collider benchmarks cast rays or run whole frames. The
// counter is never reset: a benchmark that reports allocations samples it after set-up and divides
// the difference by the iterations.
std::atomic<long long> g_allocations{0};
}

// Not inlined, so the compiler does not pair malloc/free across the replacement and warn.
[[gnu::noinline]] void* operator new(std::size_t size) {
    // Relaxed order is enough because only the total matters; no other data is published through
    // the counter.
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like a failure here, so a zero-byte request asks
    // for one byte.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Memory from the replaced operator new comes from malloc, so both delete forms must hand it to
// free.
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using namespace engine;

// Two half-size copies through the blur shader, published as a global texture.
class HalfBlurPass : public ScriptableRenderPass {
public:
    HalfBlurPass() : ScriptableRenderPass("Blur") { material_.shader = "kawase"; }
    RenderTargetIdentifier source;
    // Sizes use integer division: a 1080 x 1920 target gives two 540 x 960 textures. The second is
    // the pass's target because the final copy lands there.
    void Configure(CommandBuffer& cmd, const RenderTextureDescriptor& d) override {
        cmd.GetTemporaryRT(id1_, d.width / 2, d.height / 2);
        cmd.GetTemporaryRT(id2_, d.width / 2, d.height / 2);
        ConfigureTarget(RenderTargetIdentifier(id2_));
    }
    void Execute(ScriptableRenderContext& context, RenderingData&) override {
        CommandBuffer* cmd = CommandBufferPool::Get("Blur");
        // The offset is recorded ahead of each Blit, so the first copy uses 1.5 and the second
        // 0.5. Moving both settings to the front would give both copies the last value.
        cmd->SetGlobalFloat(offset_, 1.5f);
        cmd->Blit(source, RenderTargetIdentifier(id1_), &material_);
        cmd->SetGlobalFloat(offset_, 0.5f);
        cmd->Blit(RenderTargetIdentifier(id1_), RenderTargetIdentifier(id2_), &material_);
        cmd->SetGlobalTexture(target_, RenderTargetIdentifier(id2_));
        context.ExecuteCommandBuffer(*cmd);
        // The buffer goes back to the pool only after the context has been given its commands;
        // releasing it earlier would let another user take it.
        CommandBufferPool::Release(cmd);
    }

private:
    Material material_;
    int id1_ = Shader::PropertyToID("tmpBlurRT1");
    int id2_ = Shader::PropertyToID("tmpBlurRT2");
    int offset_ = Shader::PropertyToID("_offset");
    int target_ = Shader::PropertyToID("_blurTexture");
};

class HalfBlur : public ScriptableRendererFeature {
public:
    void Create() override { pass_.renderPassEvent = RenderPassEvent::AfterTransparent; }
    void AddRenderPasses(ScriptableRenderer& r, RenderingData&) override {
        // Execute reads the source, so it is set before the pass is queued. The renderer gets a
        // plain pointer to a member, so this feature must outlive the pass's use.
        pass_.source = r.cameraColorTarget();
        r.EnqueuePass(&pass_);
    }

private:
    HalfBlurPass pass_;
};

struct ShapeScene {
    // Member order matters: the pipeline is built on the device and, as members are destroyed in
    // reverse, goes before the runtime and the device.
    gfx::NullDevice device{{1080, 1920}};
    std::unique_ptr<Runtime> rt = std::make_unique<Runtime>();
    RenderPipeline pipeline{device};

    explicit ShapeScene(bool blur) {
        GameObject* camGo = rt->CreateGameObject("Main Camera");
        camGo->SetTag("MainCamera");
        camGo->transform()->SetPosition({0, 0, -10});
        camGo->AddComponent<Camera>();
        const ShapeType kinds[] = {ShapeType::Rectangle, ShapeType::RoundedRectangle, ShapeType::Ellipse,
                                   ShapeType::Polygon};
        // Lays out 20 columns by 10 rows; i / 20 is integer division and gives the row. Shape 47
        // has column 7 and row 2, so it sits at x = -0.9, y = -2.4, z = 5.
        for (int i = 0; i < 200; ++i) {
            GameObject* go = rt->CreateGameObject("Shape");
            // All on screen, so every one is drawn.
            go->transform()->SetPosition(
                {(float(i % 20) - 10.0f) * 0.3f, (float(i / 20) - 5.0f) * 0.8f, float(i % 7)});
            auto* s = go->AddComponent<ShapeRenderer>();
            s->shape = kinds[i % 4];
            // The fourth point dips to y = 0.4 between two corners at y = 1, making the outline
            // concave.
            s->points = {{0, 0}, {1, 0}, {1, 1}, {0.5f, 0.4f}, {0, 1}};
            // Kind, sorting order and depth repeat every 4, 5 and 7 shapes, and every third shape
            // (67 of 200) is transparent, so sort keys do not simply follow creation order.
            s->sortingOrder = i % 5;
            if (i % 3 == 0) s->material().renderQueue = Material::TransparentQueue;
        }
        if (blur) pipeline.AddFeature(std::make_shared<HalfBlur>());
    }
};

void RunFrames(benchmark::State& state, bool blur, bool execute) {
    ShapeScene scene(blur);
    // Warms with Render even when only BuildFrame is timed, and before the counter is sampled, so
    // first-use growth stays out of the result.
    for (int i = 0; i < 3; ++i)
        scene.pipeline.Render(); // warm the arrays and pools
    const long long before = g_allocations.load();
    for (auto _ : state) {
        if (execute)
            scene.pipeline.Render();
        else
            scene.pipeline.BuildFrame();
        benchmark::DoNotOptimize(scene.pipeline.drawList().TriangleCount());
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations());
    // Both figures describe the last frame, so a scene that drew too little shows up in the
    // report.
    state.counters["triangles"] = static_cast<double>(scene.pipeline.drawList().TriangleCount());
    state.counters["drawn"] = static_cast<double>(scene.pipeline.drawOrder().size());
}

void BM_DrawListBuild200Shapes(benchmark::State& state) {
    RunFrames(state, false, false);
}
void BM_DrawListBuild200ShapesWithBlurPass(benchmark::State& state) {
    RunFrames(state, true, false);
}
void BM_Frame200ShapesNullDevice(benchmark::State& state) {
    RunFrames(state, false, true);
}
BENCHMARK(BM_DrawListBuild200Shapes);
BENCHMARK(BM_DrawListBuild200ShapesWithBlurPass);
BENCHMARK(BM_Frame200ShapesNullDevice);

struct ColliderScene {
    std::unique_ptr<Runtime> rt = std::make_unique<Runtime>();
    // The first `bodies` objects get a Rigidbody: 0 leaves all as scenery, 100 makes all of them
    // bodies.
    explicit ColliderScene(int bodies) {
        for (int i = 0; i < 100; ++i) {
            GameObject* go = rt->CreateGameObject("C");
            // A 10 x 10 grid with 3 units between neighbours. Object 47 sits at x = 6, y = -3, z =
            // 22, turned by 59 and 71 degrees.
            go->transform()->SetPosition(
                {float(i % 10) * 3.0f - 15.0f, float(i / 10) * 3.0f - 15.0f, 20.0f + float(i % 3)});
            go->transform()->SetEulerAngles({float(i * 7 % 90), float(i * 13 % 90), 0});
            if (i % 2)
                go->AddComponent<SphereCollider>()->radius = 1.0f;
            else
                go->AddComponent<BoxCollider>()->size = {1.5f, 1.5f, 1.5f};
            if (i < bodies) go->AddComponent<Rigidbody>();
        }
    }
};

void BM_Raycast100Colliders(benchmark::State& state) {
    ColliderScene scene(0);
    // An 8 x 8 fan of unit directions, built before the counter is sampled so the vector's growth
    // is not counted. Before scaling, x and y run from -3.5 to 3.5 at z = 10, so at depth 20 the
    // rays spread from -7 to 7.
    std::vector<glm::vec3> dirs;
    for (int i = 0; i < 64; ++i)
        dirs.push_back(glm::normalize(glm::vec3(float(i % 8) - 3.5f, float(i / 8) - 3.5f, 10.0f)));
    size_t k = 0, hits = 0;
    const long long before = g_allocations.load();
    for (auto _ : state) {
        auto hit = Physics::Raycast(glm::vec3(0), dirs[k++ % dirs.size()], 100.0f);
        // Adds 1 for a hit and 0 for a miss, which makes hit_ratio the share of rays that struck
        // something.
        hits += hit.has_value();
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit_ratio"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
    state.counters["allocs_per_ray"] =
        static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Raycast100Colliders);

void BM_RaycastAll100Colliders(benchmark::State& state) {
    ColliderScene scene(0);
    for (auto _ : state)
        benchmark::DoNotOptimize(Physics::RaycastAll(glm::vec3(0), glm::vec3(0.1f, 0.1f, 1.0f), 100.0f));
}
BENCHMARK(BM_RaycastAll100Colliders);

// One frame with one physics step: the pair test of 100 colliders of which `bodies` move.
void BM_CollisionStep100Colliders(benchmark::State& state) {
    ColliderScene scene(static_cast<int>(state.range(0)));
    Physics::Install(*scene.rt);
    // Matches the frame time passed to RunFrame, which is what gives one physics step per frame.
    // The setting is static and outlives this benchmark.
    Time::fixedDeltaTime = 1.0f / 60.0f;
    for (int i = 0; i < 3; ++i)
        scene.rt->RunFrame(1.0f / 60.0f);
    const long long before = g_allocations.load();
    for (auto _ : state)
        scene.rt->RunFrame(1.0f / 60.0f);
    state.counters["allocs_per_frame"] =
        static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CollisionStep100Colliders)->Arg(10)->Arg(100);

// One frame with one physics step when one moving object carries `n` shapes among 100 scenery colliders:
// grows with n, not with n squared.
void BM_CollisionStepManyShapesOnOneObject(benchmark::State& state) {
    ColliderScene scene(0);
    GameObject* crowd = scene.rt->CreateGameObject("Crowd");
    crowd->transform()->SetPosition({0, 0, 20});
    crowd->AddComponent<Rigidbody>();
    // All shapes share one centre and differ in radius, from 0.5 up to 2.499 for 2000 shapes.
    // Scenery sphere 55, of radius 1 at (0, 0, 21), is one unit away, so even the smallest shape
    // overlaps it.
    for (int i = 0; i < state.range(0); ++i)
        crowd->AddComponent<SphereCollider>()->radius = 0.5f + 0.001f * float(i);
    Physics::Install(*scene.rt);
    Time::fixedDeltaTime = 1.0f / 60.0f;
    for (int i = 0; i < 3; ++i)
        scene.rt->RunFrame(1.0f / 60.0f);
    for (auto _ : state)
        scene.rt->RunFrame(1.0f / 60.0f);
    // Complexity() fits its growth curve against this n; with each argument doubling the last,
    // linear cost shows as roughly doubled time.
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CollisionStepManyShapesOnOneObject)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Complexity();

} // namespace
