// Graphics costs: building a typical frame's draw list, and drawing a 1080x1920 frame
// offscreen with the GLES backend (a few hundred shapes, text labels, one Kawase blur pass).
#include <cmath>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/graphics/gles/GlesDevice.h"
#include "platform/graphics/gles/GlesError.h"
#include "platform/graphics/gles/GlesHost.h"
#include "platform/graphics/model/Font.h"
#include "platform/graphics/model/Shapes.h"
#include "platform/graphics/null/NullDevice.h"

using namespace engine::gfx;

namespace {

// Records one synthetic interface frame into a draw list and times that work at three depths. The
// frame builder only fills the list; a device turns it into drawing when it executes the list. The
// first benchmark times recording alone, and runs the null device once afterwards for its draw
// call count. The text benchmark measures a string with no device at all, and the offscreen one
// records, executes and reads back each frame. A font has to be uploaded to the device before a
// list that uses it is executed there.
constexpr int kW = 1080, kH = 1920;

// Loaded on first use and then kept, so no benchmark pays for loading inside its timed loop. It is
// const, so those that upload make their own copy first.
const Font& SharedFont() {
    static const Font font = Font::Load();
    return font;
}

// One synthetic frame: scene into a target, a blur chain into half-size targets, the scene
// and the blurred panel background on screen, then 300 shapes and 8 labels of interface.
void BuildFrame(DrawList& list, const Font& font, float t) {
    // The callers reuse one list, so without this each iteration would add another frame to the
    // last.
    list.Clear();
    const glm::mat4 ortho = glm::ortho(0.0f, float(kW), 0.0f, float(kH));
    const TargetHandle scene = list.RequestTarget(kW, kH);
    list.SetTarget(scene);
    list.ClearColor({0.1f, 0.12f, 0.2f, 1.0f});
    list.SetViewProjection(ortho);
    list.Marker("opaque");
    std::vector<glm::vec3> line;
    for (int i = 0; i < 100; ++i) {
        // Ten to a row: i = 37 gives column 7, row 3, so x = 740 and y = 610.
        const float x = 40.0f + (i % 10) * 100.0f, y = 100.0f + (i / 10) * 170.0f;
        // The casts wrap modulo 256, so i = 7 gives 259 and a red of 3.
        const Color32 c{static_cast<std::uint8_t>(i * 37), static_cast<std::uint8_t>(i * 91), 200, 255};
        // Translating first and rotating second in the product makes each shape spin about its own
        // centre, not the corner of the frame.
        const glm::mat4 m = glm::rotate(glm::translate(glm::mat4(1.0f), {x, y, 0}), t + i, {0, 0, 1});
        switch (i % 4) {
        case 0:
            Shapes::AddRect(list, m, Rect{-30, -30, 60, 60}, c);
            break;
        case 1:
            Shapes::AddEllipse(list, m, {0, 0}, {35, 25}, 32, c);
            break;
        case 2:
            Shapes::AddRoundedRect(list, m, Rect{-40, -25, 80, 50}, 12, 6, c);
            break;
        default: {
            // The vector is shared by the 25 polylines, so it must be emptied here, but it keeps
            // its capacity.
            line.clear();
            for (int k = 0; k < 12; ++k)
                line.push_back({k * 7.0f - 40, 20 * std::sin(t + k * 0.6f), 0});
            Shapes::AddPolyline(list, m, line, 6.0f, c);
        }
        }
    }
    list.Marker("KawaseBlur");
    // Two targets take turns because a blit cannot read the target it is writing. The passes go
    // scene to a, a to b, b to a, so the finished blur is in a.
    const TargetHandle a = list.RequestTarget(kW / 2, kH / 2), b = list.RequestTarget(kW / 2, kH / 2);
    list.SetTarget(a);
    list.Blit(TextureRef::Target(scene), "kawase", {{"_offset", 1.5f}});
    list.SetTarget(b);
    list.Blit(TextureRef::Target(a), "kawase", {{"_offset", 1.5f}});
    list.SetTarget(a);
    list.Blit(TextureRef::Target(b), "kawase", {{"_offset", 2.5f}});

    list.Marker("interface");
    list.SetTarget(0);
    list.Blit(TextureRef::Target(scene), "copy");
    list.SetMaterial(TextureRef::Target(a), BlendMode::Alpha);
    Shapes::AddRoundedRect(list, glm::mat4(1.0f), Rect{90, 1200, 900, 500}, 40, 8,
                           Color32{255, 255, 255, 255});
    // Back to plain white, or the images below would be drawn with the blurred target as their
    // texture.
    list.SetMaterial(TextureRef::White(), BlendMode::Alpha);
    for (int i = 0; i < 200; ++i) {
        // Twenty to a row: i = 45 gives column 5, row 2, so x = 280 and y = 124.
        const float x = 20.0f + (i % 20) * 52.0f, y = 20.0f + (i / 20) * 52.0f;
        // The fill wraps to stay below 1: with t = 0.016 and i = 100, 1.3016 becomes 0.3016.
        Shapes::AddFilledImage(list, glm::mat4(1.0f), Rect{x, y, 44, 44}, kFullUv, Color32{255, 200, 80, 160},
                               FillMethod::Radial360, FillOrigin::Top,
                               std::fmod(t * 0.1f + i * 0.013f, 1.0f));
    }
    TextStyle style;
    style.color = {20, 20, 30, 255};
    style.horizontal = HorizontalAlign::Center;
    style.vertical = VerticalAlign::Middle;
    for (int i = 0; i < 8; ++i) {
        // Sizes run from 30 to 79, so the labels do not all share one size.
        style.size = 30.0f + i * 7.0f;
        font.Draw(list, glm::mat4(1.0f), Rect{120, 1650.0f - i * 60.0f, 840, 60},
                  "Draw the symbol that stands for your choice", style);
    }
}

void BM_BuildFrameDrawList(benchmark::State& state) {
    NullDevice device({kW, kH});
    Font font = SharedFont();
    font.Upload(device);
    DrawList list;
    float t = 0.0f;
    for (auto _ : state) {
        // Time moves on each iteration, so angles, waves and fills differ from frame to frame.
        BuildFrame(list, font, t += 0.016f);
        benchmark::DoNotOptimize(list.Commands().data());
    }
    // The list still holds the last frame built, so these counts are for one frame, not a total.
    state.counters["triangles"] = static_cast<double>(list.TriangleCount());
    state.counters["commands"] = static_cast<double>(list.Commands().size());
    // Outside the timed loop: it is here only to obtain the draw call count.
    device.Execute(list);
    state.counters["draw_calls"] = static_cast<double>(device.LastFrame().drawCalls);
}
BENCHMARK(BM_BuildFrameDrawList)->Unit(benchmark::kMicrosecond);

void BM_TextLayout(benchmark::State& state) {
    const Font& font = SharedFont();
    TextStyle style;
    style.size = 48;
    for (auto _ : state) {
        benchmark::DoNotOptimize(font.Measure(
            "The teacher turns to the board and waits for you to draw the answer.", style, 900.0f));
    }
}
BENCHMARK(BM_TextLayout)->Unit(benchmark::kMicrosecond);

// The whole frame on the GPU (Mesa's software rasteriser here), read back so the time
// includes finishing the frame rather than just queueing it.
void BM_OffscreenFrame1080x1920(benchmark::State& state) {
    // Declared outside the try block so that it outlives it, and before the device, which refers
    // to it and so must be destroyed first.
    std::unique_ptr<GlesHost> host;
    try {
        host = std::make_unique<GlesHost>(HostOptions{kW, kH, true});
    } catch (const GlesError& e) {
        // With no usable GLES context the benchmark is reported as skipped, and it must return
        // before reaching the timing loop.
        state.SkipWithError(e.what());
        return;
    }
    GlesDevice device(*host);
    Font font = SharedFont();
    font.Upload(device);
    DrawList list;
    float t = 0.0f;
    for (auto _ : state) {
        BuildFrame(list, font, t += 0.016f);
        device.Execute(list);
        Image frame = device.ReadPixels();
        benchmark::DoNotOptimize(frame.Pixels().data());
    }
    // Reads 1 when the renderer's name contains llvmpipe and 0 otherwise, so software results can
    // be told from others.
    state.counters["renderer_llvmpipe"] = host->Renderer().find("llvmpipe") != std::string::npos ? 1 : 0;
    font.Unload(device);
}
// A longer minimum time gives these slow frames enough iterations for a steadier average.
BENCHMARK(BM_OffscreenFrame1080x1920)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
