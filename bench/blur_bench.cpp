// The Kawase blur on this machine's GL, offscreen at the phone's 1080 x 1920: the cost of the feature per
// frame for downsample 1, 2 and 4 and 2, 4 and 8 passes (frame time with it minus the same scene without
// it), and the frame time of the draw-panel scene with its blurred backdrop on and off. Each frame waits
// for the GPU (glFinish), so the times are GPU work, not just submission.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/Boot.h"
#include "gestures/GestureDataSO.h"
#include "gestures/GestureInputHandler.h"
#include "gestures/GestureManager.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Screen.h"
#include "platform/graphics/gles/GlesDevice.h"
#include "platform/graphics/gles/GlesHost.h"
#include "platform/graphics/scene/Material.h"
#include "platform/graphics/scene/RenderPipeline.h"
#include "platform/host/Engine.h"
#include "platform/ui/UiRenderer.h"
#include "render/KawaseBlur.h"

namespace {

struct Offscreen {
    engine::gfx::HostOptions options;
    std::unique_ptr<engine::gfx::GlesHost> host;
    std::unique_ptr<engine::gfx::GlesDevice> device;
    std::unique_ptr<engine::UiRenderer> ui;

    bool Open(benchmark::State& state) {
        engine::Log::SetEcho(false);
        options.width = 1080;
        options.height = 1920;
        try {
            host = std::make_unique<engine::gfx::GlesHost>(options);
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            return false;
        }
        device = std::make_unique<engine::gfx::GlesDevice>(*host);
        ui = std::make_unique<engine::UiRenderer>(*device);
        Boot::RegisterTypes();
        return true;
    }
};

BootConfig Content() {
    BootConfig config;
    config.contentRoot = QUILL_CONTENT_DIR;
    return config;
}

// The gesture test scene (flat shapes at several depths), the draw panel closed; blur as given.
void BlurCost(benchmark::State& state) {
    const int downsample = static_cast<int>(state.range(0));
    const int passes = static_cast<int>(state.range(1));
    Offscreen gl;
    if (!gl.Open(state)) return;
    {
        engine::Runtime rt;
        Boot::Prepare(rt, Content());
        engine::Screen::width = gl.options.width;
        engine::Screen::height = gl.options.height;
        auto& pipeline = engine::RenderPipeline::Install(rt, *gl.device);
        gl.ui->Attach(pipeline, rt);
        Boot::Launch(rt, "GestureTest");
        if (passes > 0) {
            auto blur = std::make_shared<KawaseBlur>();
            blur->settings.blurMaterial = engine::Resources::Load<engine::Material>("Materials/KawaseBlur");
            blur->settings.blurPasses = passes;
            blur->settings.downsample = downsample;
            blur->settings.renderPassEvent = engine::RenderPassEvent::AfterOpaque;
            pipeline.AddFeature(blur);
        }
        for (int i = 0; i < 5; ++i)
            rt.RunFrame(1.0f / 60.0f);
        gl.device->Finish();
        for (auto _ : state) {
            pipeline.Render();
            gl.device->Finish();
        }
        state.counters["copies"] = passes > 0 ? std::max(passes, 2) : 0;
    }
}

// The same scene as the game plays it (its pipeline data), the draw panel open or not.
void DrawPanelScene(benchmark::State& state) {
    const bool open = state.range(0) != 0;
    Offscreen gl;
    if (!gl.Open(state)) return;
    {
        engine::Runtime rt;
        Boot::Prepare(rt, Content());
        engine::Screen::width = gl.options.width;
        engine::Screen::height = gl.options.height;
        auto& pipeline = engine::RenderPipeline::Install(rt, *gl.device);
        pipeline.LoadAsset(engine::RenderPipeline::DataAsset);
        gl.ui->Attach(pipeline, rt);
        Boot::Launch(rt, "GestureTest");
        rt.RunFrame(1.0f / 60.0f);
        if (open) {
            GestureManager* manager = GestureManager::Instance();
            manager->BeginDrawing(engine::Resources::Load<GestureDataSO>("GestureSet/Test"), false);
            for (int i = 0; i < 120 && !manager->InputHandler()->canInput; ++i)
                rt.RunFrame(1.0f / 60.0f);
        }
        for (int i = 0; i < 5; ++i)
            rt.RunFrame(1.0f / 60.0f);
        gl.device->Finish();
        for (auto _ : state) {
            rt.RunFrame(1.0f / 60.0f);
            gl.device->Finish();
        }
        state.counters["passes"] = static_cast<double>(pipeline.lastFrame().passesRun);
    }
}

BENCHMARK(BlurCost)
    ->ArgNames({"downsample", "passes"})
    ->Args({1, 0}) // no blur: the baseline the others are measured against
    ->ArgsProduct({{1, 2, 4}, {2, 4, 8}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(DrawPanelScene)->ArgName("panelOpen")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
