// The Kawase blur feature on the null device: the copies and offsets it records, the sizes of its
// targets, publishing versus writing back, settings that wait for Create, and a steady frame that
// allocates nothing.
#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/core/ContentError.h"
#include "platform/graphics/scene/CommandBuffer.h"
#include "platform/graphics/scene/Material.h"
#include "platform/graphics/scene/SceneFixture.h"
#include "platform/graphics/scene/Shader.h"
#include "platform/graphics/scene/ShapeRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiModule.h"
#include "platform/ui/UiRenderer.h"
#include "render/KawaseBlur.h"

namespace {
// Running total that rises with each allocation and is never reset or lowered on a free. A test
// therefore reads it before and after a stretch of work and compares the two, and memory taken and
// given back within that stretch still counts.
std::atomic<long long> g_allocations{0};
}

// Counts the allocations of this test program, so a test can see a frame allocate nothing.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
// Replaces the global operator for the whole program, so allocations made inside the engine and
// the standard library are counted, not just those written in the tests.
void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like exhausted memory here. Asking for at least
    // one byte keeps a zero-sized new valid, since it must return a non-null pointer.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Every form that frees with operator delete allocates here too (a sanitizer checks the pairs).
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
// Memory from the operators above comes from malloc, so every delete form must hand it to free.
// Frees leave the counter alone.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

using namespace engine;

namespace {

// Gives each test a main camera, one prop to draw and a material naming the "kawase" shader. The
// tests add a feature, run a frame and then read what the null device recorded.
class KawaseBlurTest : public scene_test::SceneFixture {
protected:
    void SetUp() override {
        MainCamera({0, 0, -10});
        auto* prop = Create("Prop")->AddComponent<ShapeRenderer>();
        prop->size = {2, 2};
        auto m = std::make_shared<Material>();
        m->name = "Blur";
        m->shader = "kawase";
        material = m;
    }
    // Fills the settings before the feature reaches the pipeline. Adding it builds the pass from
    // them, and later edits to the settings wait for a rebuild.
    std::shared_ptr<KawaseBlur> Feature(int passes = 1, int downsample = 1, bool copyBack = false) {
        auto f = std::make_shared<KawaseBlur>();
        f->settings.blurMaterial = material;
        f->settings.blurPasses = passes;
        f->settings.downsample = downsample;
        f->settings.copyToFramebuffer = copyBack;
        return f;
    }
    // Picks the blur's own copies, in recording order, by their pass label, which leaves out the
    // final copy to the screen. The pointers refer to the device's record of the last frame, so
    // fetch them again after each Step.
    std::vector<const gfx::NullDevice::BlitRecord*> Blits() const {
        std::vector<const gfx::NullDevice::BlitRecord*> out;
        for (const auto& b : device.LastFrame().blits)
            if (b.pass == "KawaseBlur") out.push_back(&b);
        return out;
    }
    // Null when the last frame made no such copy, so callers assert on it before reading the
    // source.
    const gfx::NullDevice::BlitRecord* CameraToScreen() const {
        for (const auto& b : device.LastFrame().blits)
            if (b.pass == "CameraToScreen") return &b;
        return nullptr;
    }
    std::shared_ptr<const Material> material;
};

TEST_F(KawaseBlurTest, DefaultsAreThoseOfTheFeature) {
    const KawaseBlurSettings s;
    EXPECT_EQ(s.renderPassEvent, RenderPassEvent::AfterTransparent);
    // Pins the number behind the enum name too, so renumbering the events fails here.
    EXPECT_EQ(static_cast<int>(s.renderPassEvent), 500);
    EXPECT_EQ(s.blurMaterial, nullptr);
    EXPECT_EQ(s.blurPasses, 1);
    EXPECT_EQ(s.downsample, 1);
    EXPECT_FALSE(s.copyToFramebuffer);
    EXPECT_EQ(s.targetName, "_blurTexture");
    KawaseBlur f;
    // The pass does not exist until Create makes it. Code that reads pass() earlier must expect
    // null.
    EXPECT_EQ(f.pass(), nullptr);
    f.Create();
    ASSERT_NE(f.pass(), nullptr);
    EXPECT_EQ(f.pass()->passName(), "KawaseBlur");
    EXPECT_EQ(f.pass()->targetName, "_blurTexture");
}

// The first copy uses 1.5, a middle copy i (counted from 0) uses i + 0.5, and the last uses passes
// - 0.5. With 4 passes that gives 1.5, then 1.5 and 2.5, then 3.5. With 1 pass the first and last
// copies still both run, giving 1.5 and 0.5.
TEST_F(KawaseBlurTest, StepsUseTheOffsetsInOrderAndPublishTheLastTarget) {
    const struct {
        int passes;
        std::vector<float> offsets;
    } cases[] = {
        {1, {1.5f, 0.5f}},
        {2, {1.5f, 1.5f}},
        {3, {1.5f, 1.5f, 2.5f}},
        {4, {1.5f, 1.5f, 2.5f, 3.5f}},
        {5, {1.5f, 1.5f, 2.5f, 3.5f, 4.5f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.passes);
        auto feature = Feature(c.passes);
        pipeline.AddFeature(feature);
        Step();
        const auto blits = Blits();
        // One pass still records two copies, because the first and last steps are separate; from
        // two passes on, the counts agree.
        ASSERT_EQ(blits.size(), std::max<size_t>(static_cast<size_t>(c.passes), 2u));
        const gfx::TargetHandle camera = pipeline.lastFrame().cameraTarget;
        ASSERT_NE(camera, 0u);
        EXPECT_EQ(blits.front()->source, gfx::TextureRef::Target(camera))
            << "the chain starts at the camera image";
        for (size_t i = 0; i < blits.size(); ++i) {
            EXPECT_EQ(blits[i]->shader, "kawase");
            EXPECT_FLOAT_EQ(blits[i]->floats.at("_offset"), c.offsets[i]) << "copy " << i;
            EXPECT_NE(blits[i]->target, camera) << "publishing leaves the camera image alone";
            if (i > 0) {
                EXPECT_EQ(blits[i]->source, gfx::TextureRef::Target(blits[i - 1]->target)) << "one chain";
            }
        }
        // Only two targets take turns.
        EXPECT_NE(blits[0]->target, blits[1]->target);
        // With two targets in turn, copy i writes where copy i - 2 did. The target holding the
        // result thus depends on whether the count is odd or even, which is why the published one
        // is compared with the last copy's target rather than a fixed name.
        for (size_t i = 2; i < blits.size(); ++i)
            EXPECT_EQ(blits[i]->target, blits[i - 2]->target);
        auto published = pipeline.GetGlobalTexture("_blurTexture");
        ASSERT_TRUE(published);
        EXPECT_EQ(*published, gfx::TextureRef::Target(blits.back()->target));
        const auto* toScreen = CameraToScreen();
        ASSERT_NE(toScreen, nullptr);
        EXPECT_EQ(toScreen->source, gfx::TextureRef::Target(camera))
            << "the unblurred image reaches the screen";
        // Without this the next case would find this feature's copies mixed with its own in
        // Blits().
        pipeline.RemoveFeature(feature.get());
    }
}

// The last of the three steps writes straight into the camera image, so there is no extra fourth
// copy, and its offset stays 3 - 0.5 = 2.5 as when publishing.
TEST_F(KawaseBlurTest, CopyingBackBlursTheCameraImageAndPublishesNothing) {
    pipeline.AddFeature(Feature(3, 2, true));
    Step();
    const auto blits = Blits();
    ASSERT_EQ(blits.size(), 3u);
    const gfx::TargetHandle camera = pipeline.lastFrame().cameraTarget;
    EXPECT_EQ(blits.back()->target, camera);
    EXPECT_FLOAT_EQ(blits.back()->floats.at("_offset"), 2.5f);
    EXPECT_FALSE(pipeline.GetGlobalTexture("_blurTexture"));
    // The blurred camera image is what reaches the screen, after the blur.
    const auto* toScreen = CameraToScreen();
    ASSERT_NE(toScreen, nullptr);
    EXPECT_EQ(toScreen->source, gfx::TextureRef::Target(camera));
}

// Integer division drops the remainder: 1080 / 7 gives 154 and 1920 / 7 gives 274.
TEST_F(KawaseBlurTest, TargetsAreTheCameraSizeDividedAndRoundedDown) {
    const struct {
        int downsample;
        glm::ivec2 size;
    } cases[] = {{1, {1080, 1920}}, {2, {540, 960}}, {4, {270, 480}}, {7, {154, 274}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.downsample);
        auto feature = Feature(2, c.downsample);
        pipeline.AddFeature(feature);
        Step();
        // Target handles start at 1, so the size of handle h sits at index h - 1.
        for (const auto* b : Blits())
            EXPECT_EQ(device.LastFrame().targetSizes[b->target - 1], c.size);
        pipeline.RemoveFeature(feature.get());
    }
    // Odd camera sizes: the requests themselves, before the pipeline sees them.
    KawaseBlur::CustomRenderPass pass("KawaseBlur");
    pass.downsample = 2;
    CommandBuffer cmd;
    // Configure is called by hand on a pass outside any pipeline, so an odd size can be tried
    // without changing the camera: 1081 / 2 gives 540 and 1919 / 2 gives 959.
    pass.Configure(cmd, RenderTextureDescriptor{1081, 1919, 0});
    ASSERT_EQ(cmd.ops().size(), 2u);
    for (const auto& op : cmd.ops()) {
        EXPECT_EQ(op.type, CommandBuffer::OpType::GetTemporaryRT);
        EXPECT_EQ(op.width, 540);
        EXPECT_EQ(op.height, 959);
    }
    EXPECT_EQ(cmd.ops()[0].id, Shader::PropertyToID("tmpBlurRT1"));
    EXPECT_EQ(cmd.ops()[1].id, Shader::PropertyToID("tmpBlurRT2"));
    EXPECT_EQ(pass.colorAttachment(), RenderTargetIdentifier(Shader::PropertyToID("tmpBlurRT2")))
        << "the second target set stands";
}

// Changes every setting after the pass was built and expects the old behaviour, then rebuilds and
// expects the new one.
TEST_F(KawaseBlurTest, SettingsChangedWithoutCreateChangeNothing) {
    auto feature = Feature(2, 1);
    pipeline.AddFeature(feature);
    Step();
    ASSERT_EQ(Blits().size(), 2u);
    feature->settings.blurPasses = 5;
    feature->settings.downsample = 2;
    feature->settings.copyToFramebuffer = true;
    feature->settings.targetName = "_elsewhere";
    feature->settings.renderPassEvent = RenderPassEvent::AfterUI;
    feature->settings.blurMaterial.reset();
    Step();
    auto blits = Blits();
    ASSERT_EQ(blits.size(), 2u);
    EXPECT_EQ(device.LastFrame().targetSizes[blits[0]->target - 1], glm::ivec2(1080, 1920));
    EXPECT_EQ(blits[0]->shader, "kawase") << "the material stays with the pass";
    EXPECT_TRUE(pipeline.GetGlobalTexture("_blurTexture"));
    EXPECT_FALSE(pipeline.GetGlobalTexture("_elsewhere"));

    // The rebuild reads the settings afresh, so the material cleared above has to be back before
    // it.
    feature->settings.blurMaterial = material;
    pipeline.RecreateFeatures();
    Step();
    blits = Blits();
    ASSERT_EQ(blits.size(), 5u);
    EXPECT_EQ(device.LastFrame().targetSizes[blits[0]->target - 1], glm::ivec2(540, 960));
    // copyToFramebuffer now applies, so the chain ends in the camera image and the old texture
    // name is no longer published.
    EXPECT_EQ(blits.back()->target, pipeline.lastFrame().cameraTarget);
    EXPECT_FALSE(pipeline.GetGlobalTexture("_blurTexture"));
    EXPECT_EQ(feature->pass()->renderPassEvent, RenderPassEvent::AfterUI);
}

// The camera size is divided by this number, so zero is rejected when the feature is added, before
// a frame can use it.
TEST_F(KawaseBlurTest, ADownsampleBelowOneIsRefusedByCreate) {
    auto feature = Feature(2, 0);
    EXPECT_THROW(pipeline.AddFeature(feature), UsageError);
}

TEST_F(KawaseBlurTest, ASteadyFrameAllocatesNothing) {
    {
        // Proves that the replaced operators are in use. Otherwise a counter stuck at zero would
        // let the checks below pass for nothing.
        const long long before = g_allocations.load();
        auto probe = std::make_unique<int>(1);
        ASSERT_GT(g_allocations.load(), before) << "the counter sees allocations";
    }
    for (bool copyBack : {false, true}) {
        SCOPED_TRACE(copyBack);
        auto feature = Feature(8, 2, copyBack);
        pipeline.AddFeature(feature);
        // BuildFrame is called directly instead of Step, so only the pipeline's building of frames
        // falls between the two readings.
        for (int i = 0; i < 5; ++i)
            pipeline.BuildFrame(); // pools and buffers grow once
        const long long before = g_allocations.load();
        for (int i = 0; i < 20; ++i)
            pipeline.BuildFrame();
        EXPECT_EQ(g_allocations.load() - before, 0);
        // Shows the blur really ran, so the zero above is not that of an idle frame.
        EXPECT_EQ(pipeline.lastFrame().passesRun, 1u);
        pipeline.RemoveFeature(feature.get());
    }
}

TEST_F(KawaseBlurTest, ASteadyFrameWithTheBlurredBackdropAllocatesNothing) {
    RegisterUiTypes();
    InstallUi(rt());
    UiRenderer ui(device, "");
    ui.Attach(pipeline, rt());
    auto feature = Feature(4, 4);
    // The blur must be published before the camera's canvases are drawn, and those go in ahead of
    // the transparent stage. The default event, AfterTransparent, would come too late for the
    // backdrop.
    feature->settings.renderPassEvent = RenderPassEvent::AfterOpaque;
    pipeline.AddFeature(feature);
    GameObject* panel = Create("Panel");
    auto* canvas = panel->AddComponent<Canvas>();
    canvas->renderMode = Canvas::RenderMode::ScreenSpaceCamera;
    GameObject* backdrop = Create("Backdrop", panel->transform());
    auto* r = backdrop->AddComponent<RectTransform>();
    // Anchors at opposite corners with no extra size stretch the image over its whole parent.
    r->anchorMin = {0, 0};
    r->anchorMax = {1, 1};
    r->sizeDelta = {0, 0};
    auto m = std::make_shared<Material>();
    m->globalTexture = "_blurTexture";
    backdrop->AddComponent<Image>()->material = m;
    for (int i = 0; i < 5; ++i)
        pipeline.BuildFrame();
    const long long before = g_allocations.load();
    for (int i = 0; i < 20; ++i)
        pipeline.BuildFrame();
    EXPECT_EQ(g_allocations.load() - before, 0);
    // Counts draws that sample a render target. The blur's own copies are blits, not draws, and
    // the prop samples no target, which leaves the backdrop alone.
    size_t sampling = 0;
    for (const auto& c : pipeline.drawList().Commands())
        if (c.type == gfx::CommandType::Draw && c.texture.kind == gfx::TextureRef::Kind::Target) ++sampling;
    EXPECT_EQ(sampling, 1u) << "the backdrop is drawn from the blur";
    // The renderer is local to this test while the pipeline belongs to the fixture and outlives
    // it. Both drawers are cleared so the pipeline does not keep callbacks into a destroyed
    // object.
    pipeline.SetUiDrawer(nullptr);
    pipeline.SetCameraUiDrawer(nullptr);
}

} // namespace
