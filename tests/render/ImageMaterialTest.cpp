// Interface images with a material, on the null device: a material's published global texture is shown
// where the image lies on screen, tinted by the material; a frame without it leaves the image undrawn;
// canvases drawn through the camera go into its image before its transparent stage.
#include "platform/graphics/scene/Material.h"
#include "platform/graphics/scene/SceneFixture.h"
#include "platform/graphics/scene/ShapeRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiModule.h"
#include "platform/ui/UiRenderer.h"
#include "render/KawaseBlur.h"

using namespace engine;

namespace {

struct DrawSeen {
    std::string pass;
    gfx::TextureRef texture;
    glm::vec2 uvMin, uvMax;
    int alpha;
};

class ImageMaterial : public scene_test::SceneFixture {
protected:
    void SetUp() override {
        RegisterUiTypes();
        InstallUi(rt());
        ui = std::make_unique<UiRenderer>(device, "");
        ui->Attach(pipeline, rt());
        MainCamera({0, 0, -10});
        Create("Prop")->AddComponent<ShapeRenderer>();
        auto blurMaterial = std::make_shared<Material>();
        blurMaterial->shader = "kawase";
        blur = std::make_shared<KawaseBlur>();
        blur->settings.blurMaterial = blurMaterial;
        blur->settings.downsample = 2;
        blur->settings.renderPassEvent =
            RenderPassEvent::AfterOpaque; // before the camera's canvases, as the game has it
        pipeline.AddFeature(blur);
        auto m = std::make_shared<Material>();
        m->globalTexture = "_blurTexture";
        m->color = {1, 1, 1, 0.5f};
        backdrop = m;
    }
    void TearDown() override {
        ui.reset();
        EndRuntime();
    }
    Image* MakeImage(const std::string& name, Canvas* canvas, glm::vec2 anchorMin, glm::vec2 anchorMax) {
        GameObject* go = Create(name, canvas->transform());
        auto* r = go->AddComponent<RectTransform>();
        r->anchorMin = anchorMin;
        r->anchorMax = anchorMax;
        r->sizeDelta = {0, 0};
        auto* image = go->AddComponent<Image>();
        image->material = backdrop;
        return image;
    }
    // The draws of the last frame with the pass (marker) they fell in, and their uv extents.
    std::vector<DrawSeen> Draws() const {
        const gfx::DrawList& list = pipeline.drawList();
        std::vector<DrawSeen> out;
        std::string pass;
        for (const auto& c : list.Commands()) {
            if (c.type == gfx::CommandType::Marker) pass = std::string(list.MarkerName(c));
            if (c.type != gfx::CommandType::Draw) continue;
            DrawSeen d{pass, c.texture, glm::vec2(1e9f), glm::vec2(-1e9f), 0};
            for (std::uint32_t i = c.firstIndex; i < c.firstIndex + c.indexCount; ++i) {
                const gfx::Vertex& v = list.Vertices()[list.Indices()[i]];
                d.uvMin = glm::min(d.uvMin, v.uv);
                d.uvMax = glm::max(d.uvMax, v.uv);
                d.alpha = v.color.a;
            }
            out.push_back(d);
        }
        return out;
    }
    std::unique_ptr<UiRenderer> ui;
    std::shared_ptr<KawaseBlur> blur;
    std::shared_ptr<const Material> backdrop;
};

TEST_F(ImageMaterial, APublishedTextureShowsWhereTheImageLiesTintedByTheMaterial) {
    GameObject* panel = Create("Panel");
    auto* canvas = panel->AddComponent<Canvas>();
    canvas->renderMode = Canvas::RenderMode::ScreenSpaceCamera; // no worldCamera: the main camera's
    MakeImage("RightHalf", canvas, {0.5f, 0.0f}, {1.0f, 1.0f});
    Canvas* overlay = Create("Overlay")->AddComponent<Canvas>();
    MakeImage("OverlayBackdrop", overlay, {0, 0}, {1, 1});
    Step();

    const auto published = pipeline.GetGlobalTexture("_blurTexture");
    ASSERT_TRUE(published);
    std::vector<DrawSeen> sampling;
    for (const auto& d : Draws())
        if (d.texture == *published) sampling.push_back(d);
    ASSERT_EQ(sampling.size(), 2u);
    // Into the camera's image before its transparent stage, then the overlay on the screen.
    EXPECT_EQ(sampling[0].pass, "CameraUI");
    EXPECT_EQ(sampling[1].pass, "UI");
    EXPECT_NEAR(sampling[0].uvMin.x, 0.5f, 1e-4f) << "screen-space uvs: the right half of the blur";
    EXPECT_NEAR(sampling[0].uvMax.x, 1.0f, 1e-4f);
    EXPECT_NEAR(sampling[0].uvMin.y, 0.0f, 1e-4f);
    EXPECT_NEAR(sampling[0].uvMax.y, 1.0f, 1e-4f);
    EXPECT_EQ(sampling[0].alpha, 128) << "the material's colour tints the image";

    // A frame without the blur: nothing is published and the images are not drawn at all.
    blur->SetActive(false);
    Step();
    EXPECT_FALSE(pipeline.GetGlobalTexture("_blurTexture"));
    for (const auto& d : Draws())
        EXPECT_EQ(d.pass, "Opaque") << "only the scene's prop is drawn";
}

} // namespace
