// Offscreen frame time of the showcase scene at 1080 x 1920 through the GLES backend (software GL on CI
// machines), with and without reading the frame back (the read-back waits for the GL work to finish).
#include <benchmark/benchmark.h>

#include <memory>

#include "app/Boot.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Screen.h"
#include "platform/graphics/gles/GlesDevice.h"
#include "platform/graphics/gles/GlesHost.h"
#include "platform/graphics/scene/RenderPipeline.h"
#include "platform/host/Engine.h"
#include "platform/ui/UiRenderer.h"

namespace {

// Sets up a GLES host, device and UI renderer, then a runtime whose pipeline draws through them,
// launches the scene and times RunFrame, optionally followed by ReadPixels. A host that cannot be
// created skips the benchmark with the exception's text.
void RunShowcase(benchmark::State& state, bool readBack) {
    engine::Log::SetEcho(false);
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
    Boot::RegisterTypes();
    {
        // The inner scope ends the runtime before the UI renderer, device and host that its
        // pipeline and drawer refer to.
        engine::Runtime rt;
        BootConfig config;
        config.contentRoot = QUILL_CONTENT_DIR;
        Boot::Prepare(rt, config);
        // The screen takes the host's size before the scene launches, so launch code already sees
        // the final dimensions.
        engine::Screen::width = o.width;
        engine::Screen::height = o.height;
        auto& pipeline = engine::RenderPipeline::Install(rt, device);
        pipeline.SetUiDrawer(
            [&](engine::gfx::DrawList& list, glm::ivec2 size) { ui.Append(rt, list, size); });
        Boot::Launch(rt, "Showcase");
        // Five untimed frames keep start-up work out of the measurement.
        for (int i = 0; i < 5; ++i)
            rt.RunFrame(1.0f / 60.0f);
        for (auto _ : state) {
            rt.RunFrame(1.0f / 60.0f);
            if (readBack) benchmark::DoNotOptimize(device.ReadPixels());
        }
    }
}

void BM_ShowcaseFrame_1080x1920(benchmark::State& state) {
    RunShowcase(state, false);
}
void BM_ShowcaseFrame_1080x1920_ReadBack(benchmark::State& state) {
    RunShowcase(state, true);
}
// Wall time is used because rendering work on other threads would be missing from this thread's
// CPU time.
BENCHMARK(BM_ShowcaseFrame_1080x1920)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ShowcaseFrame_1080x1920_ReadBack)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
