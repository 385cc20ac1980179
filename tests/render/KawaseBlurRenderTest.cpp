// The Kawase blur on the GPU: written back, a sharp black-and-white edge becomes a gradient; published,
// the camera image reaches the screen untouched.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "OffscreenFixture.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/graphics/gles/GlesError.h"
#include "platform/graphics/model/BlitShader.h"
#include "platform/graphics/scene/Camera.h"
#include "platform/graphics/scene/Material.h"
#include "platform/graphics/scene/ShapeRenderer.h"
#include "render/KawaseBlur.h"

namespace {

class KawaseBlurRender : public render_test::OffscreenFixture {
protected:
    void SetUp() override {
        loadPipelineData = false; // these tests add their own blur
        Open(360, 640);
        if (!device) return;
        engine::GameObject* cam = Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform()->SetPosition({0, 0, -10});
        auto* camera = cam->AddComponent<engine::Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 5.0f;
        camera->backgroundColor = {1, 1, 1, 1};
        // Black over the left half of the view: one sharp vertical edge at the centre.
        engine::GameObject* half = Create("LeftHalf");
        half->transform()->SetPosition({-5, 0, 0});
        auto* shape = half->AddComponent<engine::ShapeRenderer>();
        shape->size = {10, 20};
        shape->color = {0, 0, 0, 1};
        auto m = std::make_shared<engine::Material>();
        m->name = "Blur";
        m->shader = "kawase";
        material = m;
    }
    std::shared_ptr<KawaseBlur> Feature(bool copyBack, std::shared_ptr<const engine::Material> m = nullptr) {
        auto f = std::make_shared<KawaseBlur>();
        f->settings.blurMaterial = m ? m : material;
        f->settings.blurPasses = 4;
        f->settings.downsample = 2;
        f->settings.copyToFramebuffer = copyBack;
        return f;
    }
    // Red channel along the middle row, left to right.
    std::vector<int> Row() const {
        std::vector<int> out;
        for (int x = 0; x < width; ++x)
            out.push_back(PixelAt(x, height / 2).r);
        return out;
    }
    static int GreyPixels(const std::vector<int>& row) {
        int n = 0;
        for (int v : row)
            if (v > 20 && v < 235) ++n;
        return n;
    }
    std::shared_ptr<const engine::Material> material;
};

TEST_F(KawaseBlurRender, WrittenBackASharpEdgeBecomesAGradient) {
    Step();
    Capture();
    const std::vector<int> sharp = Row();
    ASSERT_LT(sharp.front(), 10);
    ASSERT_GT(sharp.back(), 245);
    EXPECT_LE(GreyPixels(sharp), 2) << "without the blur the edge is one step";

    engine::RenderPipeline::Current()->AddFeature(Feature(true));
    Step();
    Capture();
    SaveCapture(std::string(QUILL_BINARY_DIR) + "/kawase-written-back.png");
    const std::vector<int> blurred = Row();
    EXPECT_GE(GreyPixels(blurred), 12) << "the edge spreads over many pixels";
    // A gradient: dark to light without going back, and the far sides keep their colours.
    for (size_t x = 1; x < blurred.size(); ++x)
        EXPECT_GE(blurred[x] + 3, blurred[x - 1]) << "at x = " << x;
    EXPECT_LT(blurred.front(), 10);
    EXPECT_GT(blurred.back(), 245);
    const int mid = blurred[static_cast<size_t>(width / 2)];
    EXPECT_GT(mid, 60);
    EXPECT_LT(mid, 195);
}

TEST_F(KawaseBlurRender, TheGamesShaderFromContentBlursAsTheBuiltInOneDoes) {
    auto* pipeline = engine::RenderPipeline::Current();
    auto builtIn = Feature(true);
    pipeline->AddFeature(builtIn);
    Step();
    Capture();
    // Kept as a copy, because the second Capture replaces frame.
    const engine::gfx::Image expected = frame;
    // The first blur has to go before the second is added, or the next frame would be blurred
    // twice and could not match.
    pipeline->RemoveFeature(builtIn.get());

    auto game = engine::Resources::Load<engine::Material>("Materials/KawaseBlur");
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(game->shader, "Shaders/KawaseBlur");
    pipeline->AddFeature(Feature(true, game));
    Step();
    Capture();
    EXPECT_GE(GreyPixels(Row()), 12) << "the content shader blurs";
    int worst = 0;
    // Finds the largest difference at any position; a difference of 1 is accepted, so rounding
    // alone does not fail the test.
    for (size_t i = 0; i < frame.Pixels().size(); ++i)
        worst = std::max(worst, std::abs(int(frame.Pixels()[i]) - int(expected.Pixels()[i])));
    EXPECT_LE(worst, 1) << "the same four taps as the built-in shader";
}

TEST_F(KawaseBlurRender, AContentShaderTheDriverRefusesStopsTheFrameNamingIt) {
    engine::gfx::BlitShader::Register("Shaders/TestTypo",
                                      "#version 300 es\nprecision highp float;\nin vec2 vUv;\n"
                                      "uniform sampler2D _MainTex;\nout vec4 fragColor;\n"
                                      "void main() { fragColor = texture(_MainTex, vUv) }\n");
    auto broken = std::make_shared<engine::Material>();
    broken->shader = "Shaders/TestTypo";
    engine::RenderPipeline::Current()->AddFeature(Feature(true, broken));
    try {
        Step();
        ADD_FAILURE() << "the frame ran";
    } catch (const engine::gfx::GlesError& e) {
        EXPECT_NE(std::string(e.what()).find("Shaders/TestTypo"), std::string::npos) << e.what();
    }
}

// One step at the chain's first offset, 1.5 texels: every tap lands on the corner between four texels, so a
// lone white texel is spread over the sixteen pixels whose taps' 2 x 2 blocks hold it, a sixteenth each, and
// nowhere else. A tap on a texel's centre would hand a quarter of it to each of four pixels instead (a ghost
// copy). Drivers differ in their sub-texel precision, so each pixel is held to a few levels of its share and
// the whole to the texel's brightness, not to exact values.
TEST_F(KawaseBlurRender, OneStepAtOffsetOneAndAHalfAveragesATwoByTwoBlockPerTap) {
    if (!device) return;
    auto game = engine::Resources::Load<engine::Material>("Materials/KawaseBlur");
    ASSERT_NE(game, nullptr);
    constexpr int n = 16, at = 8;
    engine::gfx::Image lone(n, n, engine::gfx::Color32{0, 0, 0, 255});
    lone.Set(at, at, engine::gfx::Color32{255, 255, 255, 255});
    const engine::gfx::TextureId texture = device->LoadTexture(lone, engine::gfx::TextureFilter::Linear);
    device->Resize({n, n});
    for (const std::string& shader : {std::string("kawase"), game->shader}) {
        SCOPED_TRACE(shader);
        engine::gfx::DrawList list;
        list.SetTarget(0);
        list.Blit(engine::gfx::TextureRef::Texture(texture), shader, {{"_offset", 1.5f}});
        device->Execute(list);
        const engine::gfx::Image out = device->ReadPixels();
        int inside = 0, outside = 0, brightest = 0;
        std::string grid; // the neighbourhood, printed when a check fails
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                const int dx = std::abs(x - at), dy = std::abs(y - at);
                const int v = out.At(x, y).r;
                brightest = std::max(brightest, v);
                (dx <= 2 && dy <= 2 ? inside : outside) += v;
                if (dx <= 3 && dy <= 3) grid += std::to_string(v) + (x == at + 3 ? "\n" : " ");
            }
        EXPECT_NEAR(inside, 255, 24) << "the texel's light stays whole\n" << grid;
        EXPECT_LE(outside, 8) << "nothing reaches past the taps' blocks\n" << grid;
        EXPECT_LE(brightest, 255 / 8) << "no pixel takes a quarter of the texel (a ghost copy)\n" << grid;
        for (int y = at - 2; y <= at + 2; ++y)
            for (int x = at - 2; x <= at + 2; ++x) {
                const bool inBlock = x != at && y != at;
                if (inBlock) {
                    EXPECT_NEAR(out.At(x, y).r, 255 / 16, 5) << "at " << x << ", " << y << "\n" << grid;
                } else {
                    EXPECT_LE(out.At(x, y).r, 3) << "at " << x << ", " << y << "\n" << grid;
                }
            }
    }
    device->UnloadTexture(texture);
}

TEST_F(KawaseBlurRender, PublishedTheCameraImageIsUnchanged) {
    Step();
    Capture();
    const engine::gfx::Image before = frame;
    auto* pipeline = engine::RenderPipeline::Current();
    pipeline->AddFeature(Feature(false));
    Step();
    Capture();
    // Shows that the blur did run, since a skipped pass would leave the image unchanged too.
    ASSERT_EQ(pipeline->lastFrame().passesRun, 1u);
    EXPECT_TRUE(pipeline->GetGlobalTexture("_blurTexture"));
    // Checked first because std::equal reads as many elements from before as frame has.
    ASSERT_EQ(frame.Pixels().size(), before.Pixels().size());
    EXPECT_TRUE(std::equal(frame.Pixels().begin(), frame.Pixels().end(), before.Pixels().begin()))
        << "the screen shows the sharp image";
}

} // namespace
