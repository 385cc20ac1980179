// The frame the pipeline builds: draw order, stage points, renderer features with temporary targets.
#include <algorithm>
#include <cmath>

#include "SceneFixture.h"
#include "platform/core/ContentError.h"
#include "platform/graphics/model/Shapes.h"
#include "platform/graphics/scene/CommandBuffer.h"
#include "platform/graphics/scene/CommandBufferPool.h"
#include "platform/graphics/scene/Material.h"
#include "platform/graphics/scene/ScriptableRenderContext.h"
#include "platform/graphics/scene/ScriptableRenderPass.h"
#include "platform/graphics/scene/ScriptableRenderer.h"
#include "platform/graphics/scene/ScriptableRendererFeature.h"
#include "platform/graphics/scene/Shader.h"
#include "platform/graphics/scene/ShapeRenderer.h"
#include "platform/graphics/scene/SpriteRenderer.h"
#include "platform/serialize/Archive.h"
#include "platform/serialize/JsonReader.h"

using namespace engine;

namespace {

// A blur chain written the way game features use the pipeline: two temporary targets sized from the
// camera's, a pooled command buffer, a global "_offset" before each copy, the result published as a
// global texture or copied back onto the camera image.
class BlurPass : public ScriptableRenderPass {
public:
    BlurPass() : ScriptableRenderPass("BlurChain") {}
    std::shared_ptr<Material> material;
    // The number of copies, but never fewer than two: the first and last are unconditional, and
    // the loop between them adds passes - 2. So 1 gives two copies and 4 gives four.
    int passes = 1;
    // Divides the camera image's width and height, so it must be at least 1.
    int downsample = 1;
    bool copyToFramebuffer = false;
    std::string targetName = "_blurTexture";
    // Filled in by the feature whenever it enqueues the pass, because the camera's target can
    // differ from frame to frame.
    RenderTargetIdentifier source;

    // Requests both targets before Execute uses them, since a copy to a target nobody requested is
    // refused. The integer division rounds down: 1080 x 1920 with a downsample of 7 gives 154 x
    // 274.
    void Configure(CommandBuffer& cmd, const RenderTextureDescriptor& desc) override {
        const int w = desc.width / downsample, h = desc.height / downsample;
        id1_ = Shader::PropertyToID("tmpBlurRT1");
        id2_ = Shader::PropertyToID("tmpBlurRT2");
        cmd.GetTemporaryRT(id1_, w, h, 0, FilterMode::Bilinear, RenderTextureFormat::ARGB32);
        cmd.GetTemporaryRT(id2_, w, h, 0, FilterMode::Bilinear, RenderTextureFormat::ARGB32);
        rt1_ = RenderTargetIdentifier(id1_);
        rt2_ = RenderTargetIdentifier(id2_);
        ConfigureTarget(rt1_);
        ConfigureTarget(rt2_);
    }
    // Copies the source into the first target, then back and forth between the two. With passes =
    // 4 the offsets are 1.5 for the first copy, 1.5 and 2.5 in the loop, and 3.5 for the last.
    void Execute(ScriptableRenderContext& context, RenderingData&) override {
        CommandBuffer* cmd = CommandBufferPool::Get("BlurChain");
        cmd->SetGlobalFloat("_offset", 1.5f);
        cmd->Blit(source, rt1_, material.get());
        for (int i = 1; i < passes - 1; ++i) {
            cmd->SetGlobalFloat("_offset", 0.5f + static_cast<float>(i));
            cmd->Blit(rt1_, rt2_, material.get());
            // After the swap rt1_ again names the newest image, so both the next round and the
            // final copy can read from it. The swapped order stays in the members until Configure
            // assigns them again.
            std::swap(rt1_, rt2_);
        }
        // The global must be set before the copy that reads it. This one is 0.5 for one pass and
        // 2.5 for three.
        cmd->SetGlobalFloat("_offset", static_cast<float>(passes) - 0.5f);
        if (copyToFramebuffer) {
            // The result goes over the image the chain started from, so there is nothing to
            // publish on this branch.
            cmd->Blit(rt1_, source, material.get());
        } else {
            cmd->Blit(rt1_, rt2_, material.get());
            // rt2_ is the target just written, so this must follow the last copy and use the names
            // as the swaps left them.
            cmd->SetGlobalTexture(targetName, rt2_);
        }
        context.ExecuteCommandBuffer(*cmd);
        // Released only after the context has been given the commands, because the pool may hand
        // the same buffer out again, emptied.
        CommandBufferPool::Release(cmd);
    }

private:
    int id1_ = 0, id2_ = 0;
    RenderTargetIdentifier rt1_, rt2_;
};

// Owns one BlurPass and its settings. Create copies the settings into the pass, so a later change
// to a field has no effect until Create runs again; only the source is refreshed whenever the pass
// is enqueued.
class BlurFeature : public ScriptableRendererFeature {
public:
    int blurPasses = 1;
    int downsample = 1;
    bool copyToFramebuffer = false;
    // Held as a number, which lets Serialize read it from data and lets tests give values that lie
    // between the named events, such as 250.
    int renderPassEvent = static_cast<int>(RenderPassEvent::AfterTransparent);
    std::shared_ptr<Material> material = [] {
        auto m = std::make_shared<Material>();
        m->name = "Blur";
        m->shader = "kawase";
        return m;
    }();
    // Counts calls to Create, so a test can tell when the pipeline has rebuilt the feature.
    int creates = 0;

    // Builds a new pass in place of the old one, which is destroyed here. Anything still holding
    // the old pointer must not use it afterwards.
    void Create() override {
        ++creates;
        pass_ = std::make_unique<BlurPass>();
        pass_->material = material;
        pass_->passes = blurPasses;
        pass_->downsample = downsample;
        pass_->copyToFramebuffer = copyToFramebuffer;
        pass_->renderPassEvent = static_cast<RenderPassEvent>(renderPassEvent);
    }
    // Needs the pass that Create made. The renderer gets a plain pointer while this feature keeps
    // ownership, so the feature must stay alive until the frame has run.
    void AddRenderPasses(ScriptableRenderer& renderer, RenderingData&) override {
        pass_->source = renderer.cameraColorTarget();
        renderer.EnqueuePass(pass_.get());
    }
    // The strings are the keys accepted in pipeline data, so renaming one breaks existing files.
    // The material isn't read and keeps its default.
    void Serialize(Archive& ar) override {
        ScriptableRendererFeature::Serialize(ar);
        ar.Field("blurPasses", blurPasses);
        ar.Field("downsample", downsample);
        ar.Field("copyToFramebuffer", copyToFramebuffer);
        ar.Field("renderPassEvent", renderPassEvent);
    }

private:
    // Empty until Create has run.
    std::unique_ptr<BlurPass> pass_;
};

// The helpers look at a finished frame from two sides: Markers and DrawnNames read what the
// pipeline recorded, BlitsIn reads what the null device executed.
class RenderPipelineTest : public scene_test::SceneFixture {
protected:
    // An alpha below 1 also moves the material to the transparent queue, which puts the shape in
    // the group sorted by distance.
    ShapeRenderer* Shape(const std::string& name, glm::vec3 pos, int order, float alpha = 1.0f) {
        GameObject* go = Create(name);
        go->transform()->SetPosition(pos);
        auto* s = go->AddComponent<ShapeRenderer>();
        s->sortingOrder = order;
        s->color.a = alpha;
        if (alpha < 1.0f) {
            s->material().renderQueue = Material::TransparentQueue;
        }
        return s;
    }
    // Marker names come out in recording order, which is how the tests see where in the frame a
    // pass ran.
    std::vector<std::string> Markers() const {
        std::vector<std::string> out;
        for (const auto& c : pipeline.drawList().Commands())
            if (c.type == gfx::CommandType::Marker) out.emplace_back(pipeline.drawList().MarkerName(c));
        return out;
    }
    std::vector<std::string> DrawnNames() const {
        std::vector<std::string> out;
        for (const Renderer* r : pipeline.drawOrder())
            out.push_back(r->gameObject()->name());
        return out;
    }
    // The pointers lead into the device's record of its last frame, so callers ask again after
    // each Step.
    std::vector<const gfx::NullDevice::BlitRecord*> BlitsIn(const std::string& pass) const {
        std::vector<const gfx::NullDevice::BlitRecord*> out;
        for (const auto& b : device.LastFrame().blits)
            if (b.pass == pass) out.push_back(&b);
        return out;
    }
};

// The camera looks along +z from -10. Opaque shapes go by order 0, 2, 2, 5, with Body before Hat
// because equal ones keep the order they were created in. The transparent ones of order 1 are 18,
// 12 and 5 away and are drawn farthest first.
TEST_F(RenderPipelineTest, OpaqueGoesBySortingOrderAndTransparentBackToFront) {
    MainCamera({0, 0, -10});
    Shape("Body", {0, 0, 0}, 2);
    Shape("Background", {0, 0, 5}, 0);
    Shape("Face", {0, 0, 0}, 5);
    Shape("Hat", {0, 0, 0}, 2);
    Shape("NearGlass", {0, 0, -5}, 1, 0.5f);
    Shape("FarGlass", {0, 0, 8}, 1, 0.5f);
    Shape("Overlay", {0, 0, 20}, 9, 0.5f); // a higher order draws later however far it is
    // The sprite's queue is not set here, yet it is expected among the transparent shapes, between
    // the two panes of glass.
    auto* sprite = Create("Smoke")->AddComponent<SpriteRenderer>();
    sprite->transform()->SetPosition({0, 0, 2});
    sprite->sortingOrder = 1;
    Step();
    EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"Background", "Body", "Hat", "Face", "FarGlass",
                                                      "Smoke", "NearGlass", "Overlay"}));
    EXPECT_EQ(pipeline.lastFrame().opaqueDrawn, 4u);
    EXPECT_EQ(device.FramesExecuted(), 1u);
    EXPECT_EQ(device.Pass("Opaque").drawCalls, 1u) << "untextured shapes batch into one draw";
    // Without passes the camera draws straight onto the screen.
    EXPECT_EQ(pipeline.lastFrame().cameraTarget, 0u);
    // Asking the device for a pass that didn't run throws, so this proves there was no copy to the
    // screen.
    EXPECT_THROW(device.Pass("CameraToScreen"), engine::UsageError);

    // A disabled or inactive renderer is not drawn.
    rt().Find("Hat")->SetActive(false);
    rt().Find("Face")->GetComponent<ShapeRenderer>()->SetEnabled(false);
    Step();
    // Of the four opaque shapes only Background and Body remain.
    EXPECT_EQ(pipeline.lastFrame().opaqueDrawn, 2u);
}

TEST_F(RenderPipelineTest, RenderersOutsideTheViewAreSkipped) {
    Camera* cam = MainCamera({0, 0, -10});
    // Shapes at z = 0 are 10 in front of the camera, hence the depth of 10. A shape reaches 0.5 to
    // each side, so one centred 0.4 past the edge still shows 0.1 of itself, while one at 0.6
    // misses by 0.1.
    const float edgeX = cam->ScreenToWorldPoint({1080, 960, 10}).x; // right edge at the shapes' depth
    const struct {
        const char* name;
        glm::vec3 pos;
        bool drawn;
    } cases[] = {
        {"Centre", {0, 0, 0}, true},
        {"Behind", {0, 0, -20}, false},
        {"BeyondFar", {0, 0, 2000}, false},
        {"StraddlesEdge", {edgeX + 0.4f, 0, 0}, true}, // half a unit wide: still overlaps
        {"PastEdge", {edgeX + 0.6f, 0, 0}, false},
        {"Above", {0, 50, 0}, false},
    };
    for (const auto& c : cases)
        Shape(c.name, c.pos, 0);
    Step();
    const auto drawn = DrawnNames();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(std::find(drawn.begin(), drawn.end(), c.name) != drawn.end(), c.drawn);
    }
    // Behind, BeyondFar, PastEdge and Above.
    EXPECT_EQ(pipeline.lastFrame().culled, 4u);
    // Turning the camera brings what was behind into view.
    cam->transform()->SetEulerAngles({0, 180, 0});
    Step();
    // The camera now looks along -z from -10, which puts Behind at z = -20 ten units in front of
    // it.
    const auto turned = DrawnNames();
    EXPECT_NE(std::find(turned.begin(), turned.end(), "Behind"), turned.end());
}

TEST_F(RenderPipelineTest, StageCallbacksRunAtTheirPointsInFrameOrder) {
    MainCamera({0, 0, -10});
    Shape("Prop", {0, 0, 0}, 0);
    std::vector<std::string> calls;
    // Registered out of frame order on purpose: the expected order can then come only from the
    // stage names, not from the order of registration.
    for (const char* stage : {"AfterUI", "BeforeRendering", "AfterOpaque", "AfterTransparent", "BeforeUI"})
        pipeline.AddStageCallback(stage, [&calls, stage](RenderPipeline&, gfx::DrawList& list) {
            calls.emplace_back(stage);
            gfx::Shapes::AddRect(list, glm::mat4(1.0f), gfx::Rect{0, 0, 1, 1}, gfx::Color32{});
        });
    // The interface is drawn once per frame, with target 0, the screen itself, already bound.
    int uiCalls = 0;
    pipeline.SetUiDrawer([&](gfx::DrawList& list, glm::ivec2 screen) {
        ++uiCalls;
        EXPECT_EQ(screen, glm::ivec2(1080, 1920));
        EXPECT_EQ(list.CurrentTarget(), 0u);
    });
    Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"BeforeRendering", "AfterOpaque", "AfterTransparent",
                                               "BeforeUI", "AfterUI"}));
    EXPECT_EQ(uiCalls, 1);
    // A stage leaves its marker even when it draws nothing, as Transparent does here.
    EXPECT_EQ(Markers(),
              (std::vector<std::string>{"Camera", "BeforeRendering", "Opaque", "AfterOpaque", "Transparent",
                                        "AfterTransparent", "BeforeUI", "UI", "AfterUI"}));
    // One rectangle is two triangles: the callback's own here, and the Prop in the Opaque pass
    // below.
    EXPECT_EQ(device.Pass("AfterOpaque").triangles, 2u);
    EXPECT_EQ(device.Pass("Opaque").triangles, 2u);

    // A misspelt stage name throws at registration instead of leaving a callback that would
    // silently not run.
    EXPECT_THROW(pipeline.AddStageCallback("AfterEverything", [](RenderPipeline&, gfx::DrawList&) {}),
                 UsageError);
}

// One expected offset per copy, in the order they run, so the length of offsets is also the
// expected number of copies. The size is that of both temporary targets.
struct BlurCase {
    int passes;
    int downsample;
    std::vector<float> offsets;
    glm::ivec2 size;
};

TEST_F(RenderPipelineTest, AFeaturePassRunsAtItsPointWithTemporaryTargets) {
    const BlurCase cases[] = {
        {1, 1, {1.5f, 0.5f}, {1080, 1920}},
        {3, 2, {1.5f, 1.5f, 2.5f}, {540, 960}},
        {4, 7, {1.5f, 1.5f, 2.5f, 3.5f}, {154, 274}}, // odd sizes round down
    };
    MainCamera({0, 0, -10});
    Shape("Prop", {0, 0, 0}, 0);
    gfx::TextureRef published{};
    // Read during the frame, at a point after the blur, because a published texture lasts no
    // longer than its frame. An empty reference stands for nothing published.
    pipeline.AddStageCallback("BeforeUI", [&](RenderPipeline& p, gfx::DrawList&) {
        published = p.GetGlobalTexture("_blurTexture").value_or(gfx::TextureRef{});
    });
    for (const BlurCase& c : cases) {
        SCOPED_TRACE(c.passes);
        auto feature = std::make_shared<BlurFeature>();
        feature->blurPasses = c.passes;
        feature->downsample = c.downsample;
        // Adding the feature runs its Create, so the settings have to be in place before this
        // call.
        pipeline.AddFeature(feature);
        Step();

        auto blits = BlitsIn("BlurChain");
        ASSERT_EQ(blits.size(), c.offsets.size());
        const gfx::TargetHandle cameraTarget = pipeline.lastFrame().cameraTarget;
        // With a pass to run, the camera draws into a target of its own that the pass can read.
        // Without one it would be 0, the screen.
        ASSERT_NE(cameraTarget, 0u);
        EXPECT_EQ(blits.front()->source, gfx::TextureRef::Target(cameraTarget));
        for (size_t i = 0; i < blits.size(); ++i) {
            EXPECT_EQ(blits[i]->shader, "kawase");
            EXPECT_FLOAT_EQ(blits[i]->floats.at("_offset"), c.offsets[i]);
            ASSERT_NE(blits[i]->target, 0u);
            EXPECT_NE(blits[i]->target, cameraTarget) << "the camera image is left alone";
            // Target 0 is the screen and has no entry in the sizes, so handle 1 is found at index
            // 0.
            EXPECT_EQ(device.LastFrame().targetSizes[blits[i]->target - 1], c.size);
        }
        // Published for later draws in the frame, and the camera image still reaches the screen.
        EXPECT_EQ(published, gfx::TextureRef::Target(blits.back()->target));
        auto toScreen = BlitsIn("CameraToScreen");
        ASSERT_EQ(toScreen.size(), 1u);
        EXPECT_EQ(toScreen[0]->target, 0u);
        EXPECT_EQ(toScreen[0]->source, gfx::TextureRef::Target(cameraTarget));
        // The pass ran between "AfterTransparent" and "BeforeUI".
        const auto markers = Markers();
        const auto at = std::find(markers.begin(), markers.end(), "BlurChain");
        ASSERT_NE(at, markers.end());
        EXPECT_EQ(*(at - 1), "AfterTransparent");
        EXPECT_EQ(*(at + 1), "CameraToScreen");
        // Left in place, this feature would add its own copies to the next case's count.
        pipeline.RemoveFeature(feature.get());
    }
    // Without the feature, the published texture does not outlive its frame.
    Step();
    EXPECT_FALSE(pipeline.GetGlobalTexture("_blurTexture"));
    EXPECT_EQ(pipeline.lastFrame().cameraTarget, 0u);
}

TEST_F(RenderPipelineTest, CopyingBackBlursTheCameraImageAndPublishesNothing) {
    MainCamera({0, 0, -10});
    auto feature = std::make_shared<BlurFeature>();
    feature->copyToFramebuffer = true;
    pipeline.AddFeature(feature);
    Step();
    auto blits = BlitsIn("BlurChain");
    // One pass still makes two copies: from the camera image to a temporary target, and from there
    // back.
    ASSERT_EQ(blits.size(), 2u);
    EXPECT_EQ(blits.back()->target, pipeline.lastFrame().cameraTarget);
    EXPECT_FALSE(pipeline.GetGlobalTexture("_blurTexture"));

    // Settings changed later wait for Create.
    feature->blurPasses = 4;
    Step();
    EXPECT_EQ(BlitsIn("BlurChain").size(), 2u);
    pipeline.RecreateFeatures();
    Step();
    EXPECT_EQ(BlitsIn("BlurChain").size(), 4u);
    // Once when the feature was added and once from RecreateFeatures; the frames themselves don't
    // call it.
    EXPECT_EQ(feature->creates, 2);

    // An inactive feature adds nothing.
    feature->SetActive(false);
    Step();
    EXPECT_TRUE(BlitsIn("BlurChain").empty());
}

TEST_F(RenderPipelineTest, PassEventsBetweenPointsRunAtTheEarlierPoint) {
    MainCamera({0, 0, -10});
    // Here "before" is the marker expected directly ahead of the pass. An event of 250 falls back
    // to the point below it, BeforeRendering, while -50 lies under the first point and 2000 beyond
    // the last, so they land on the first and last points.
    const struct {
        int event;
        const char* before;
    } cases[] = {{-50, "BeforeRendering"}, {250, "BeforeRendering"},  {300, "AfterOpaque"},
                 {450, "AfterOpaque"},     {500, "AfterTransparent"}, {600, "BeforeUI"},
                 {2000, "AfterUI"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.event);
        auto feature = std::make_shared<BlurFeature>();
        feature->renderPassEvent = c.event;
        pipeline.AddFeature(feature);
        Step();
        const auto markers = Markers();
        const auto at = std::find(markers.begin(), markers.end(), "BlurChain");
        ASSERT_NE(at, markers.end());
        EXPECT_EQ(*(at - 1), c.before);
        pipeline.RemoveFeature(feature.get());
    }
}

TEST_F(RenderPipelineTest, MaterialsSampleAPublishedGlobalTexture) {
    MainCamera({0, 0, -10});
    pipeline.AddFeature(std::make_shared<BlurFeature>());
    ShapeRenderer* panel = Shape("Panel", {0, 0, 0}, 0);
    panel->material().globalTexture = "_blurTexture";
    // Before the blur has run this frame there is nothing published: the panel draws untextured.
    Step();
    // The loop keeps the last draw command of the frame. Here the panel's is the only one.
    const gfx::DrawCommand* draw = nullptr;
    for (const auto& c : pipeline.drawList().Commands())
        if (c.type == gfx::CommandType::Draw) draw = &c;
    ASSERT_NE(draw, nullptr);
    EXPECT_EQ(draw->texture, gfx::TextureRef::White());

    // Drawn after the blur (a later stage), it samples the blurred target.
    int drawn = 0;
    pipeline.AddStageCallback("AfterUI", [&](RenderPipeline& p, gfx::DrawList& list) {
        // The material's global texture is looked up at the moment of this call, and by AfterUI
        // the blur has already published it. The rectangle is also the last draw of the frame, so
        // the search below finds it.
        list.SetMaterial(p.MaterialTexture(*panel->activeMaterial()), gfx::BlendMode::Alpha);
        gfx::Shapes::AddRect(list, glm::mat4(1.0f), gfx::Rect{0, 0, 10, 10}, gfx::Color32{});
        ++drawn;
    });
    Step();
    EXPECT_EQ(drawn, 1);
    draw = nullptr;
    for (const auto& c : pipeline.drawList().Commands())
        if (c.type == gfx::CommandType::Draw) draw = &c;
    ASSERT_NE(draw, nullptr);
    EXPECT_EQ(draw->texture.kind, gfx::TextureRef::Kind::Target);
    // With a downsample of 1 the blurred target is as large as the screen.
    EXPECT_EQ(pipeline.drawList().TargetSize(draw->texture.id), glm::ivec2(1080, 1920));
}

// Without a camera there is no scene to draw and no image for the blur to read, so the enqueuing
// of passes is skipped, but the frame still goes to the device with the interface in it.
TEST_F(RenderPipelineTest, NoMainCameraStillDrawsTheInterface) {
    Shape("Prop", {0, 0, 0}, 0);
    pipeline.AddFeature(std::make_shared<BlurFeature>());
    int ui = 0;
    pipeline.SetUiDrawer([&](gfx::DrawList&, glm::ivec2) { ++ui; });
    Step();
    EXPECT_EQ(ui, 1);
    EXPECT_EQ(pipeline.lastFrame().camera, nullptr);
    EXPECT_TRUE(pipeline.drawOrder().empty());
    EXPECT_EQ(pipeline.lastFrame().passesRun, 0u);
    EXPECT_EQ(device.FramesExecuted(), 1u);
}

TEST_F(RenderPipelineTest, MisusedTargetsAndShadersAreReportedClearly) {
    MainCamera({0, 0, -10});
    // Runs whatever commands the current case supplies, so one pass can commit each kind of
    // mistake.
    struct Bad : ScriptableRenderPass {
        std::function<void(CommandBuffer&)> record;
        void Execute(ScriptableRenderContext& context, RenderingData&) override {
            CommandBuffer cmd;
            cmd.name = "Bad";
            record(cmd);
            context.ExecuteCommandBuffer(cmd);
        }
    };
    // The pass is a plain member that lives as long as the feature, so Create has nothing to
    // build.
    struct BadFeature : ScriptableRendererFeature {
        Bad pass;
        void Create() override {}
        void AddRenderPasses(ScriptableRenderer& r, RenderingData&) override { r.EnqueuePass(&pass); }
    };
    auto feature = std::make_shared<BadFeature>();
    pipeline.AddFeature(feature);
    // The kawase shader reads "_offset", and neither this material nor a global supplies it at
    // first.
    auto blur = std::make_shared<Material>();
    blur->name = "NoOffset";
    blur->shader = "kawase";
    const struct {
        std::function<void(CommandBuffer&)> record;
        const char* message;
    } cases[] = {
        {[](CommandBuffer& c) {
             c.Blit(RenderTargetIdentifier::CameraTarget(),
                    RenderTargetIdentifier(Shader::PropertyToID("nope")));
         },
         "'nope' was not requested"},
        {[&](CommandBuffer& c) {
             // The target is properly requested, so the missing float is the only mistake left to
             // report.
             c.GetTemporaryRT(Shader::PropertyToID("t"), 8, 8);
             c.Blit(RenderTargetIdentifier::CameraTarget(), RenderTargetIdentifier(Shader::PropertyToID("t")),
                    blur.get());
         },
         "reads '_offset'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        feature->pass.record = c.record;
        try {
            // The frame is built directly rather than through Step, so that the exception arrives
            // in this try block.
            pipeline.BuildFrame();
            ADD_FAILURE() << "accepted";
        } catch (const UsageError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    // A material float takes the place of the global.
    blur->SetFloat("_offset", 2.0f);
    // The pass still holds the last case's commands. They now succeed because the material has the
    // float, which also shows that the failed builds left the pipeline usable.
    pipeline.Render();
    // The copies are listed under the pass's own default name, not under "Bad", the name of the
    // command buffer.
    EXPECT_FLOAT_EQ(BlitsIn("RenderPass").at(0)->floats.at("_offset"), 2.0f);
}

TEST_F(RenderPipelineTest, FeaturesReadFromPipelineData) {
    // Ties the "type" string used in the data to a function that makes the feature.
    RenderPipeline::RegisterFeatureType("TestBlur", [] { return std::make_shared<BlurFeature>(); });
    pipeline.LoadFeatures(ValueOf(nlohmann::json::parse(R"({"features":[
        {"type":"TestBlur","name":"Background blur","blurPasses":3,"downsample":2,"renderPassEvent":500}]})")),
                          "Pipelines/Game.json");
    ASSERT_EQ(pipeline.features().size(), 1u);
    auto* f = dynamic_cast<BlurFeature*>(pipeline.features()[0].get());
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->name, "Background blur");
    EXPECT_EQ(f->blurPasses, 3);
    // Loading runs Create once, so the feature is ready to enqueue its pass without a call to
    // RecreateFeatures.
    EXPECT_EQ(f->creates, 1);

    // Each entry fails in a different way: an unregistered type, a misspelt field, a value of the
    // wrong type, and a misspelt key at the top level. The message is only a part of the full
    // text, which must also name the file.
    const struct {
        const char* json;
        const char* message;
    } bad[] = {
        {R"({"features":[{"type":"Sepia"}]})", "unknown feature type 'Sepia'"},
        {R"({"features":[{"type":"TestBlur","blurPases":3}]})", "blurPases"},
        {R"({"features":[{"type":"TestBlur","downsample":"two"}]})", "downsample"},
        {R"({"feature":[]})", "unknown key 'feature'"},
    };
    for (const auto& b : bad) {
        SCOPED_TRACE(b.json);
        try {
            pipeline.LoadFeatures(ValueOf(nlohmann::json::parse(b.json)), "Pipelines/Bad.json");
            ADD_FAILURE() << "accepted";
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(b.message), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("Pipelines/Bad.json"), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(pipeline.features().size(), 1u) << "a failed load keeps the features it had";
}

} // namespace

// At a render scale below 1 the scene (camera image and the passes that read it) renders into a smaller
// target stretched onto the screen, and every canvas is still drawn on the screen itself.
TEST_F(RenderPipelineTest, ARenderScaleShrinksTheSceneButNotTheInterface) {
    MainCamera({0, 0, -10});
    Shape("Prop", {0, 0, 0}, 0);
    glm::ivec2 uiScreen{0};
    // 99 means the drawer hasn't run. Starting from 0 would look the same as the expected screen
    // target.
    gfx::TargetHandle uiTarget = 99;
    pipeline.SetUiDrawer([&](gfx::DrawList& list, glm::ivec2 screen) {
        uiScreen = screen;
        uiTarget = list.CurrentTarget();
    });
    gfx::TargetHandle cameraUiTarget = 99;
    pipeline.SetCameraUiDrawer(
        [&](gfx::DrawList& list, glm::ivec2, const Camera&) { cameraUiTarget = list.CurrentTarget(); });
    struct Case {
        float scale;
        glm::ivec2 scene; // 0: drawn straight to the screen
        glm::ivec2 blur;  // the blur's temporary targets
    };
    // A scale of 0.5 gives 540 x 960, and the blur's downsample of 2 halves that to 270 x 480. The
    // 0.01 is raised to the smallest allowed scale, a quarter, giving 270 x 480 and 135 x 240.
    const Case cases[] = {
        {1.0f, {0, 0}, {0, 0}}, {0.5f, {540, 960}, {270, 480}}, {0.01f, {270, 480}, {135, 240}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        pipeline.SetRenderScale(c.scale);
        Step();
        const gfx::TargetHandle target = pipeline.lastFrame().cameraTarget;
        if (c.scene == glm::ivec2(0)) {
            EXPECT_EQ(target, 0u);
            EXPECT_EQ(cameraUiTarget, 0u);
        } else {
            EXPECT_EQ(cameraUiTarget, 0u) << "the camera's canvases go on the screen at its full pixels";
            const auto markers = Markers();
            const auto copy = std::find(markers.begin(), markers.end(), "CameraToScreen");
            ASSERT_NE(copy, markers.end());
            // The camera's canvases must come after the copy, or the stretched scene would cover
            // them.
            EXPECT_EQ(*(copy + 1), "CameraUI");
            ASSERT_NE(target, 0u);
            EXPECT_EQ(device.LastFrame().targetSizes[target - 1], c.scene);
            auto toScreen = BlitsIn("CameraToScreen");
            ASSERT_EQ(toScreen.size(), 1u);
            EXPECT_EQ(toScreen[0]->target, 0u);
        }
        EXPECT_EQ(uiScreen, glm::ivec2(1080, 1920));
        EXPECT_EQ(uiTarget, 0u);
        // The full-scale case has no blur size and skips this part.
        if (c.blur != glm::ivec2(0)) {
            auto feature = std::make_shared<BlurFeature>();
            feature->downsample = 2;
            pipeline.AddFeature(feature);
            Step();
            auto blits = BlitsIn("BlurChain");
            ASSERT_FALSE(blits.empty());
            // The blur takes its size from the scaled camera image, not from the screen.
            EXPECT_EQ(device.LastFrame().targetSizes[blits[0]->target - 1], c.blur);
            pipeline.RemoveFeature(feature.get());
        }
    }
    // The last case asked for 0.01, and what is stored is the limit itself.
    EXPECT_FLOAT_EQ(pipeline.RenderScale(), RenderPipeline::MinRenderScale);
    // NaN fails every ordered comparison, so a limit alone can't be relied on to catch it. The
    // expected result is full scale, not the quarter left by the last case.
    pipeline.SetRenderScale(std::nanf(""));
    EXPECT_FLOAT_EQ(pipeline.RenderScale(), 1.0f);
}
