// Interface raycast cost: 200 elements on one canvas (a 10 x 20 grid of buttons with labels, under
// panels with canvas groups), a point over a stack of hits and a point over nothing; the draw-list build
// of the same interface; and allocations per steady-state raycast (expected 0), counted by replacing the
// global operator new in this program.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/graphics/model/DrawList.h"
#include "platform/graphics/null/NullDevice.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiModule.h"
#include "platform/ui/UiRenderer.h"

namespace {

using namespace engine;

// 200 graphics: two panels (with canvas groups) of 50 buttons each, every button an image with an
// image "label" child (every other one a raycast target). The point (486, 1056) lies over a button and
// its label.
struct Interface {
    Runtime rt;
    EventSystem* es = nullptr;

    Interface() {
        Log::SetEcho(false);
        RegisterUiTypes();
        InstallUi(rt);
        es = rt.CreateGameObject("EventSystem")->AddComponent<EventSystem>();
        GameObject* canvas = rt.CreateGameObject("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<CanvasScaler>();
        for (int p = 0; p < 2; ++p) {
            GameObject* panel = rt.CreateGameObject("Panel" + std::to_string(p));
            panel->transform()->SetParent(canvas->transform(), false);
            auto* rt0 = panel->AddComponent<RectTransform>();
            rt0->anchorMin = {0.0f, p * 0.5f};
            rt0->anchorMax = {1.0f, p * 0.5f + 0.5f};
            rt0->sizeDelta = {0.0f, 0.0f};
            panel->AddComponent<CanvasGroup>()->alpha = 0.9f;
            for (int i = 0; i < 50; ++i) {
                GameObject* b = rt.CreateGameObject("Button");
                b->transform()->SetParent(panel->transform(), false);
                auto* r = b->AddComponent<RectTransform>();
                r->anchorMin = r->anchorMax = {(i % 10 + 0.5f) / 10.0f, (i / 10 + 0.5f) / 5.0f};
                r->sizeDelta = {100.0f, 150.0f};
                b->AddComponent<Image>();
                b->AddComponent<Button>();
                GameObject* label = rt.CreateGameObject("Label");
                label->transform()->SetParent(b->transform(), false);
                auto* lr = label->AddComponent<RectTransform>();
                lr->sizeDelta = {80.0f, 40.0f};
                label->AddComponent<Image>()->raycastTarget = (i % 2) == 0;
            }
        }
    }
};

void BM_RaycastAll_200(benchmark::State& state) {
    Interface ui;
    PointerEventData probe(ui.es);
    probe.position = state.range(0) ? glm::vec2(486.0f, 1056.0f) : glm::vec2(3.0f, 3.0f);
    std::vector<RaycastResult> hits;
    ui.es->RaycastAll(probe, hits); // warm: arrays at their steady size
    const long long before = g_allocations.load();
    for (auto _ : state) {
        ui.es->RaycastAll(probe, hits);
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["hits"] = static_cast<double>(hits.size());
    state.counters["allocs/raycast"] =
        static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RaycastAll_200)->Arg(1)->Arg(0)->ArgNames({"overStack"});

void BM_PointerFrame_200(benchmark::State& state) {
    // What a frame costs the game's pointer query: IsPointerOverGameObject plus one RaycastAll.
    Interface ui;
    PointerEventData probe(ui.es);
    probe.position = {486.0f, 1056.0f};
    std::vector<RaycastResult> hits;
    ui.es->RaycastAll(probe, hits);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ui.es->IsPointerOverGameObject(0));
        ui.es->RaycastAll(probe, hits);
        benchmark::DoNotOptimize(hits.data());
    }
}
BENCHMARK(BM_PointerFrame_200);

void BM_DrawListBuild_200(benchmark::State& state) {
    Interface ui;
    gfx::NullDevice device({1080, 1920});
    UiRenderer renderer(device);
    gfx::DrawList list;
    renderer.Append(ui.rt, list, {1080, 1920});
    const long long before = g_allocations.load();
    for (auto _ : state) {
        list.Clear();
        renderer.Append(ui.rt, list, {1080, 1920});
        benchmark::DoNotOptimize(list.Vertices().data());
    }
    state.counters["triangles"] = static_cast<double>(list.TriangleCount());
    state.counters["allocs/frame"] =
        static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_DrawListBuild_200);

} // namespace
