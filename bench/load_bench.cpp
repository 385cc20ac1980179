// What grows with content: a scene of N root objects read and released again (the whole life of a
// loaded scene), the JSON reader on an array of N small objects (the shape of animator keys), and a
// polygon of N points drawn frame after frame. Each should grow in step with N.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/graphics/model/DrawList.h"
#include "platform/graphics/model/Shapes.h"
#include "platform/graphics/scene/RenderView.h"
#include "platform/graphics/scene/ShapeRenderer.h"
#include "platform/host/Engine.h"
#include "platform/serialize/JsonReader.h"
#include "platform/serialize/SceneFile.h"

namespace {

std::filesystem::path BenchContent() {
    auto dir = std::filesystem::temp_directory_path() / "quill-load-bench";
    std::filesystem::create_directories(dir / "Scenes");
    return dir;
}

// A scene file of `count` root objects, written once per size.
std::string RootsScene(int count) {
    const std::string name = "Scenes/Roots" + std::to_string(count);
    const auto file = BenchContent() / (name + ".scene.json");
    if (!std::filesystem::exists(file)) {
        std::ofstream out(file);
        out << "{\"objects\": [";
        for (int i = 0; i < count; ++i)
            out << (i ? ",\n" : "\n") << "{\"name\": \"Object " << i << "\"}";
        out << "]}\n";
    }
    return name;
}

void BM_LoadAndReleaseScene_RootObjects(benchmark::State& state) {
    engine::Log::SetEcho(false);
    engine::RegisterPlatformTypes();
    const int count = static_cast<int>(state.range(0));
    const std::string scene = RootsScene(count);
    for (auto _ : state) {
        engine::Runtime rt;
        engine::Resources::SetContentRoot(BenchContent().string());
        engine::Scene* s = rt.CreateScene("Roots");
        auto created = engine::SceneFile::LoadScene(rt, *s, scene);
        if (static_cast<int>(created.size()) != count) state.SkipWithError("not every object was created");
        benchmark::DoNotOptimize(s->GetRootGameObjects().size());
        // The runtime's end releases the scene and every object in it.
    }
    state.counters["objects"] = count;
    state.SetComplexityN(count);
}
BENCHMARK(BM_LoadAndReleaseScene_RootObjects)
    ->Arg(25000)
    ->Arg(50000)
    ->Arg(static_cast<int64_t>(engine::kMaxObjectsPerLoad))
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// Past the bound a load is refused before it makes anything: the file is still read and counted.
void BM_RefuseScene_RootObjects(benchmark::State& state) {
    engine::Log::SetEcho(false);
    engine::RegisterPlatformTypes();
    const std::string scene = RootsScene(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        engine::Runtime rt;
        engine::Resources::SetContentRoot(BenchContent().string());
        engine::Scene* s = rt.CreateScene("Roots");
        try {
            engine::SceneFile::LoadScene(rt, *s, scene);
            state.SkipWithError("a scene past the bound loaded");
        } catch (const engine::ContentError&) {
        }
    }
    state.counters["objects"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_RefuseScene_RootObjects)->Arg(200000)->Unit(benchmark::kMillisecond);

void BM_ParseJson_SmallObjects(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    std::string text = "{\"keys\": [";
    for (int i = 0; i < count; ++i)
        text += (i ? "," : "") + std::string("{\"time\": ") + std::to_string(i * 0.01) +
                ", \"value\": [1, 0.5, 2]}";
    text += "]}";
    for (auto _ : state) {
        nlohmann::json j = engine::ParseJson(text, "bench.json");
        benchmark::DoNotOptimize(j["keys"].size());
    }
    state.counters["elements"] = count;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
    state.SetComplexityN(count);
}
BENCHMARK(BM_ParseJson_SmallObjects)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// A star-shaped (concave) polygon of `count` points, drawn once per iteration as a frame would.
void BM_DrawPolygon_Points(benchmark::State& state) {
    engine::Log::SetEcho(false);
    const int count = static_cast<int>(state.range(0));
    engine::Runtime rt;
    auto* shape = rt.CreateGameObject("Star")->AddComponent<engine::ShapeRenderer>();
    shape->shape = engine::ShapeType::Polygon;
    for (int i = 0; i < count; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(count);
        const float r = i % 2 ? 0.5f : 1.0f;
        shape->points.emplace_back(r * std::cos(a), r * std::sin(a));
    }
    engine::gfx::DrawList list;
    engine::RenderView view;
    for (auto _ : state) {
        list.Clear();
        shape->Draw(list, view);
        benchmark::DoNotOptimize(list.Indices().size());
    }
    state.counters["points"] = count;
}
BENCHMARK(BM_DrawPolygon_Points)->Arg(64)->Arg(1024)->Arg(4096)->Unit(benchmark::kMicrosecond);

// Cutting a polygon into triangles, once per outline: a star, and an outline that crosses itself at every
// point (the slowest kind), up to the most points a file may give a polygon.
void BM_CutPolygon_Points(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const bool crossing = state.range(1) != 0;
    std::vector<glm::vec2> points;
    for (int i = 0; i < count; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(count);
        const float r = crossing ? 1.0f : (i % 2 ? 0.5f : 1.0f);
        // Crossing: each point jumps almost half way round the circle from the last.
        const float turn = crossing ? a * static_cast<float>(count / 2 - 1) : a;
        points.emplace_back(r * std::cos(turn), r * std::sin(turn));
    }
    std::vector<std::uint32_t> triangles;
    for (auto _ : state) {
        engine::gfx::Shapes::TriangulatePolygon(points, triangles);
        benchmark::DoNotOptimize(triangles.size());
    }
    state.counters["points"] = count;
}
BENCHMARK(BM_CutPolygon_Points)
    ->Args({64, 0})
    ->Args({1024, 0})
    ->Args({64, 1})
    ->Args({static_cast<int64_t>(engine::ShapeRenderer::kMaxPoints), 1})
    ->Unit(benchmark::kMicrosecond);

} // namespace
