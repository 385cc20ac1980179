/*
 * Renders recorded draw lists on a real GLES context and checks the pixels that come back. A test
 * fills a DrawList, hands it to the device's Execute, then reads the frame as an Image, whose row
 * 0 is the top while drawing coordinates start at the bottom. The fixture owns the host, the
 * device built on it and one list that is cleared for each frame. The host tests at the end build
 * their own hosts to cover the EGL path, event delivery and a refused size. Where no context can
 * be made, the tests that draw are skipped.
 */
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/ContentError.h"
#include "platform/graphics/gles/GlesDevice.h"
#include "platform/graphics/gles/GlesError.h"
#include "platform/graphics/gles/GlesHost.h"
#include "platform/graphics/model/Font.h"
#include "platform/graphics/model/Shapes.h"

using namespace engine::gfx;

namespace {

const glm::mat4 kIdentity(1.0f);

// Each test gets its own small offscreen context; a machine with no GL at all skips.
class GlesRender : public ::testing::Test {
protected:
    static constexpr int kW = 160, kH = 120;

    void SetUp() override {
        try {
            host_ = std::make_unique<GlesHost>(HostOptions{kW, kH, true});
        } catch (const GlesError& e) {
            // Skipping here keeps the test body from running, so no test touches the null device_;
            // TearDown still runs and resets empty pointers.
            GTEST_SKIP() << "no GLES 3 context on this machine: " << e.what();
        }
        device_ = std::make_unique<GlesDevice>(*host_);
    }
    void TearDown() override {
        // The device was built on a reference to the host, so it has to go first.
        device_.reset();
        host_.reset();
    }

    // A pixel-space frame (origin bottom-left) cleared to `background`.
    void Begin(glm::vec4 background = {0, 0, 0, 1}) {
        list_.Clear();
        list_.ClearColor(background);
        // One unit is one pixel: x runs from 0 to 160 and y from 0 to 120, upwards.
        list_.SetViewProjection(glm::ortho(0.0f, float(kW), 0.0f, float(kH)));
    }
    // Pixel at GL coordinates (origin bottom-left) of the read-back frame.
    static Color32 At(const Image& img, int x, int y) { return img.At(x, img.Height() - 1 - y); }

    std::unique_ptr<GlesHost> host_;
    std::unique_ptr<GlesDevice> device_;
    DrawList list_;
};

void ExpectNear(Color32 actual, Color32 expected, int tolerance, const std::string& where) {
    EXPECT_NEAR(actual.r, expected.r, tolerance) << where;
    EXPECT_NEAR(actual.g, expected.g, tolerance) << where;
    EXPECT_NEAR(actual.b, expected.b, tolerance) << where;
    EXPECT_NEAR(actual.a, expected.a, tolerance) << where;
}

} // namespace

TEST_F(GlesRender, ShapesCoverTheirPixelsAndNothingElse) {
    Begin({0, 0, 1, 1});
    Shapes::AddRect(list_, kIdentity, Rect{10, 10, 40, 30}, Color32{255, 0, 0, 255});
    Shapes::AddEllipse(list_, kIdentity, {110, 60}, {30, 30}, 48, Color32{0, 255, 0, 255});
    device_->Execute(list_);
    const Image img = device_->ReadPixels();
    ASSERT_EQ(img.Width(), kW);
    // The rect spans x 10 to 50 and y 10 to 40, so (11, 39) lies just inside its top-left corner
    // while x = 52 and y = 42 lie just outside.
    ExpectNear(At(img, 30, 25), {255, 0, 0, 255}, 0, "rect centre");
    ExpectNear(At(img, 11, 39), {255, 0, 0, 255}, 0, "rect inner corner");
    ExpectNear(At(img, 52, 25), {0, 0, 255, 255}, 0, "right of the rect");
    ExpectNear(At(img, 30, 42), {0, 0, 255, 255}, 0, "above the rect");
    ExpectNear(At(img, 110, 60), {0, 255, 0, 255}, 0, "disc centre");
    ExpectNear(At(img, 110, 88), {0, 255, 0, 255}, 0, "inside the disc's top");
    // This point is 25 right of and 25 above the disc's centre, about 35 away, beyond the radius
    // of 30 but within the square around it. A disc drawn as a plain quad would fail here.
    ExpectNear(At(img, 135, 85), {0, 0, 255, 255}, 0, "outside the disc, in its bounding box");
}

TEST_F(GlesRender, BlendModesCombineWithWhatIsThere) {
    struct Case {
        BlendMode mode;
        Color32 source;
        Color32 expected; // over opaque mid-grey (128, 128, 128)
    };
    // With a source alpha of 128 about half of the grey stays: 128 * 127 / 255 is about 64. Alpha
    // gives red 128 + 64 = 192; Premultiplied reaches the same because its red is already halved
    // to 128. Additive sums 100 + 128 = 228, and Opaque replaces what was there.
    const std::vector<Case> cases = {
        {BlendMode::Alpha, {255, 0, 0, 128}, {192, 64, 64, 255}},
        {BlendMode::Premultiplied, {128, 0, 0, 128}, {192, 64, 64, 255}},
        {BlendMode::Additive, {100, 0, 0, 255}, {228, 128, 128, 255}},
        {BlendMode::Opaque, {10, 20, 30, 255}, {10, 20, 30, 255}},
    };
    for (const Case& c : cases) {
        Begin({128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1});
        list_.SetMaterial(TextureRef::White(), c.mode);
        Shapes::AddRect(list_, kIdentity, Rect{0, 0, 80, 120}, c.source);
        device_->Execute(list_);
        const Image img = device_->ReadPixels();
        // The tolerance of 2 leaves room for rounding in the blend; the untouched grey beside the
        // quad has to match exactly.
        ExpectNear(At(img, 40, 60), c.expected, 2, "blend mode " + std::to_string(int(c.mode)));
        ExpectNear(At(img, 120, 60), {128, 128, 128, 255}, 0, "beside the quad");
    }
}

TEST_F(GlesRender, HalfTransparentQuadOverAnother) {
    Begin({0, 0, 0, 1});
    Shapes::AddRect(list_, kIdentity, Rect{0, 0, 100, 120}, Color32{255, 0, 0, 255});
    Shapes::AddRect(list_, kIdentity, Rect{50, 0, 110, 120}, Color32{0, 0, 255, 128});
    device_->Execute(list_);
    const Image img = device_->ReadPixels();
    ExpectNear(At(img, 25, 60), {255, 0, 0, 255}, 0, "red only");
    // The overlap runs from x = 50 to 100. Red keeps 255 * 127 / 255 = 127 and blue adds 128,
    // while the frame's alpha is expected to stay 255.
    ExpectNear(At(img, 75, 60), {127, 0, 128, 255}, 2, "blue over red");
    ExpectNear(At(img, 130, 60), {0, 0, 128, 255}, 2, "blue over black");
}

TEST_F(GlesRender, TexturesKeepTheirOrientation) {
    Image pic(2, 2);
    pic.Set(0, 0, {255, 0, 0, 255});   // top-left
    pic.Set(1, 0, {0, 255, 0, 255});   // top-right
    pic.Set(0, 1, {0, 0, 255, 255});   // bottom-left
    pic.Set(1, 1, {255, 255, 0, 255}); // bottom-right
    // Nearest filtering keeps the four texels as flat quarters of the screen, so a sample 5 pixels
    // from a corner has exactly one texel's colour.
    const TextureId tex = device_->LoadTexture(pic, TextureFilter::Nearest);
    Begin();
    list_.SetMaterial(TextureRef::Texture(tex), BlendMode::Opaque);
    Shapes::AddRect(list_, kIdentity, Rect{0, 0, float(kW), float(kH)}, Color32{});
    device_->Execute(list_);
    const Image img = device_->ReadPixels();
    // Read with the image's own At, which counts rows from the top, so both pictures are compared
    // the same way up.
    ExpectNear(img.At(5, 5), pic.At(0, 0), 0, "top-left");
    ExpectNear(img.At(kW - 5, 5), pic.At(1, 0), 0, "top-right");
    ExpectNear(img.At(5, kH - 5), pic.At(0, 1), 0, "bottom-left");
    ExpectNear(img.At(kW - 5, kH - 5), pic.At(1, 1), 0, "bottom-right");
    device_->UnloadTexture(tex);
    EXPECT_FALSE(device_->HasTexture(tex));
}

TEST_F(GlesRender, TextLeavesGlyphPixelsInsideItsBox) {
    Font font = Font::Load();
    font.Upload(*device_);
    Begin();
    TextStyle style;
    style.size = 40;
    style.color = {255, 255, 255, 255};
    const Rect box{10, 40, 140, 60};
    const TextMetrics m = font.Draw(list_, kIdentity, box, "Quill", style);
    // One quad for each of the five letters.
    EXPECT_EQ(m.quads, 5);
    device_->Execute(list_);
    const Image img = device_->ReadPixels();
    int inside = 0, outside = 0, partial = 0;
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            const Color32 c = At(img, x, y);
            // Pixels up to 12 below the box still count as inside, so the accepted area is y 28 to
            // 99 and x 10 to 149.
            const bool in = x >= box.x && x < box.Right() && y >= box.y - 12 && y < box.Top();
            // White text on black makes the red channel enough to measure coverage: above 200 is
            // nearly full, and 41 to 199 is a partly covered edge.
            if (c.r > 200) (in ? inside : outside)++;
            if (c.r > 40 && c.r < 200) ++partial;
        }
    }
    EXPECT_GT(inside, 300);
    EXPECT_EQ(outside, 0);
    EXPECT_GT(partial, 20); // antialiased edges, not a solid block
    // Done here because TearDown destroys the device after the body.
    font.Unload(*device_);
}

TEST_F(GlesRender, RenderTargetCopyIsSharpAndKawaseBlursTheEdge) {
    // A hard vertical edge at x = 80 drawn into a temporary target, then brought to the
    // screen through "copy" (upper half) or two Kawase steps (lower half).
    for (bool blur : {false, true}) {
        // Each turn of the loop draws a whole frame one way, first with copies and then with blur,
        // along the same route from a to b, back to a and on to the screen.
        list_.Clear();
        const TargetHandle a = list_.RequestTarget(kW, kH);
        const TargetHandle b = list_.RequestTarget(kW, kH);
        list_.SetTarget(a);
        list_.ClearColor({0, 0, 0, 1});
        list_.SetViewProjection(glm::ortho(0.0f, float(kW), 0.0f, float(kH)));
        Shapes::AddRect(list_, kIdentity, Rect{0, 0, 80, float(kH)}, Color32{255, 255, 255, 255});
        list_.SetTarget(b);
        list_.Marker("KawaseBlur");
        if (blur) {
            // The two targets take turns as source and destination, because a list refuses a blit
            // that reads the target it is drawing into.
            list_.Blit(TextureRef::Target(a), "kawase", {{"_offset", 1.5f}});
            list_.SetTarget(a);
            list_.Blit(TextureRef::Target(b), "kawase", {{"_offset", 1.5f}});
        } else {
            list_.Blit(TextureRef::Target(a), "copy");
            list_.SetTarget(a);
            list_.Blit(TextureRef::Target(b), "copy");
        }
        // Handle 0 is the screen.
        list_.SetTarget(0);
        list_.Blit(TextureRef::Target(a), "copy");
        device_->Execute(list_);
        const Image img = device_->ReadPixels();

        std::vector<int> row;
        // Twenty pixels, x 70 to 89, with the edge in the middle.
        for (int x = 70; x < 90; ++x)
            row.push_back(At(img, x, 60).r);
        int intermediate = 0;
        for (int v : row)
            intermediate += v > 10 && v < 245;
        EXPECT_EQ(At(img, 20, 60).r, 255) << "far left stays white, blur=" << blur;
        EXPECT_EQ(At(img, 140, 60).r, 0) << "far right stays black, blur=" << blur;
        if (blur) {
            EXPECT_GE(intermediate, 4) << "the edge became a gradient";
            // From white on the left to black on the right the values must not rise; one step is
            // allowed for rounding.
            for (std::size_t i = 1; i < row.size(); ++i)
                EXPECT_LE(row[i], row[i - 1] + 1) << "monotonic at " << i;
        } else {
            EXPECT_EQ(intermediate, 0) << "a plain copy keeps the edge sharp";
            // The rect covers x 0 to 79, so these two neighbours are the last white and the first
            // black pixel.
            EXPECT_EQ(At(img, 79, 60).r, 255);
            EXPECT_EQ(At(img, 80, 60).r, 0);
        }
    }
    EXPECT_EQ(device_->PooledTargets(), 2u); // the second frame reused the first frame's targets
}

// With samples a pixel, a slanted edge drawn into a target that is copied to the screen (as the scene's
// image is) gets pixels in between (smooth), and the shapes' insides stay their colour; without, and on the
// screen itself, every pixel is one or the other.
TEST_F(GlesRender, MultisamplingSmoothsSlantedEdgesOnTheScreenAndInTargets) {
    for (int samples : {1, 4}) {
        SCOPED_TRACE(samples);
        // The device reports the sample count it really set, which can be lower than the request.
        // The turn with one sample has already been checked by the time a skip can happen here.
        const int got = device_->SetMultisample(samples);
        if (samples > 1 && got < 2) GTEST_SKIP() << "this GL has no multisampling";
        for (bool throughTarget : {false, true}) {
            SCOPED_TRACE(throughTarget);
            list_.Clear();
            // Handle 0 makes the same drawing code go straight to the screen.
            const TargetHandle scene = throughTarget ? list_.RequestTarget(kW, kH) : 0;
            list_.SetTarget(scene);
            list_.ClearColor({0, 0, 0, 1});
            list_.SetViewProjection(glm::ortho(0.0f, float(kW), 0.0f, float(kH)));
            // A disc: its rim slants every way.
            Shapes::AddEllipse(list_, kIdentity, {80, 60}, {50, 50}, 96, Color32{255, 255, 255, 255});
            if (throughTarget) {
                list_.SetTarget(0);
                list_.Blit(TextureRef::Target(scene), "copy");
            }
            device_->Execute(list_);
            const Image img = device_->ReadPixels();
            int between = 0;
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x)
                    between += At(img, x, y).r > 20 && At(img, x, y).r < 235;
            EXPECT_EQ(At(img, 80, 60).r, 255);
            EXPECT_EQ(At(img, 5, 5).r, 0);
            // Four samples smooth the rim when the disc goes through a target; drawn directly on
            // the screen it is expected to stay hard-edged even then.
            if (samples == 1 || !throughTarget)
                EXPECT_EQ(between, 0);
            else
                EXPECT_GE(between, 100) << "the rim (about 300 pixels round) is smooth";
        }
    }
}

TEST_F(GlesRender, DownsampledTargetIsScaledBackOverTheScreen) {
    list_.Clear();
    // The target is 80 by 60, a quarter of the screen's area, so the copy has to stretch it by two
    // each way.
    const TargetHandle small = list_.RequestTarget(kW / 2, kH / 2);
    list_.SetTarget(small);
    list_.ClearColor({0, 1, 0, 1});
    list_.SetTarget(0);
    // Red under the copy shows up wherever the stretched green fails to reach; two opposite
    // corners are sampled.
    list_.ClearColor({1, 0, 0, 1});
    list_.Blit(TextureRef::Target(small), "copy");
    device_->Execute(list_);
    const Image img = device_->ReadPixels();
    ExpectNear(img.At(0, 0), {0, 255, 0, 255}, 0, "top-left");
    ExpectNear(img.At(kW - 1, kH - 1), {0, 255, 0, 255}, 0, "bottom-right");
}

TEST_F(GlesRender, SavedPngReadsBackAsTheFrame) {
    Begin({0.2f, 0.4f, 0.6f, 1.0f});
    // Drawn at y 100 to 120, the top of the frame, so it must appear in the first 20 rows of the
    // PNG.
    Shapes::AddRect(list_, kIdentity, Rect{0, 100, 20, 20}, Color32{255, 255, 0, 255});
    device_->Execute(list_);
    const std::string path = std::string(QUILL_TEST_OUTPUT_DIR) + "/gles_frame.png";
    // A picture left from an earlier run must not pass for this one.
    std::remove(path.c_str());
    device_->SavePng(path);
    const Image png = Image::LoadPng(path);
    const Image frame = device_->ReadPixels();
    ASSERT_EQ(png.Width(), kW);
    ASSERT_EQ(png.Height(), kH);
    // PNG is lossless, so the whole pixel buffer has to match, not just samples.
    EXPECT_EQ(png.Pixels(), frame.Pixels());
    ExpectNear(png.At(5, 5), {255, 255, 0, 255}, 0, "top-left of the PNG is the top of the frame");
    // 0.2, 0.4 and 0.6 of 255 are 51, 102 and 153.
    ExpectNear(png.At(100, 100), {51, 102, 153, 255}, 1, "background");
}

TEST_F(GlesRender, UnknownTextureFailsBeforeDrawing) {
    Begin({1, 1, 1, 1});
    // Puts a white frame on the screen for the failing list to leave alone.
    device_->Execute(list_);
    Begin({0, 0, 0, 1});
    list_.SetMaterial(TextureRef::Texture(999), BlendMode::Alpha);
    Shapes::AddRect(list_, kIdentity, Rect{0, 0, 10, 10}, Color32{});
    EXPECT_THROW(device_->Execute(list_), engine::UsageError);
    // The failing list starts with a clear to black, so white here means the texture was checked
    // before even that clear ran.
    ExpectNear(device_->ReadPixels().At(0, 0), {255, 255, 255, 255}, 0, "previous frame intact");
}

TEST_F(GlesRender, ShaderErrorsAreOneClearLine) {
    try {
        // The vertex source lacks the semicolon after vec4(1.0). The message has to name the
        // program and the stage, and hold no line break even though a driver's log may have
        // several lines.
        GlesProgram bad("broken", "#version 300 es\nvoid main() { gl_Position = vec4(1.0) }\n",
                        "#version 300 es\nvoid main() {}\n");
        FAIL() << "expected a compile error";
    } catch (const GlesError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("shader 'broken' (vertex) does not compile"), std::string::npos) << what;
        EXPECT_EQ(what.find('\n'), std::string::npos) << what;
    }
}

TEST(GlesHostTest, EglFallbackRendersWithoutSdl) {
    std::unique_ptr<GlesHost> host;
    try {
        HostOptions o{64, 32, true};
        o.forceEgl = true;
        host = std::make_unique<GlesHost>(o);
    } catch (const GlesError& e) {
        GTEST_SKIP() << "no EGL context on this machine: " << e.what();
    }
    EXPECT_EQ(host->GetBackend(), GlesHost::Backend::Egl);
    // Declared after the host, so it is destroyed before it.
    GlesDevice device(*host);
    DrawList list;
    list.ClearColor({0, 1, 0, 1});
    device.Execute(list);
    const Image img = device.ReadPixels();
    EXPECT_EQ(img.Width(), 64);
    EXPECT_EQ(img.At(10, 10), (Color32{0, 255, 0, 255}));
    int events = 0;
    host->PollEvents([&](const SDL_Event&) { ++events; });
    device.Present(); // no window: nothing to show, and no failure
}

TEST(GlesHostTest, EventPumpDeliversEventsAndQuit) {
    std::unique_ptr<GlesHost> host;
    try {
        host = std::make_unique<GlesHost>(HostOptions{32, 32, true});
    } catch (const GlesError& e) {
        GTEST_SKIP() << "no GLES 3 context on this machine: " << e.what();
    }
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // SDL returns 1 when the event was queued, 0 when a filter dropped it.
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    std::vector<Uint32> seen;
    host->PollEvents([&](const SDL_Event& e) { seen.push_back(e.type); });
    // Searched for rather than compared as a whole list, since SDL may queue other events of its
    // own. The quit must both reach the callback and be remembered by the host.
    EXPECT_NE(std::find(seen.begin(), seen.end(), Uint32(SDL_QUIT)), seen.end());
    EXPECT_TRUE(host->QuitRequested());
}

TEST(GlesHostTest, BadSizeIsAClearError) {
    // A width of 0 is enough for the constructor to throw, although the height is valid.
    EXPECT_THROW(GlesHost(HostOptions{0, 100, true}), GlesError);
}
