// The shipped launch scene rendered offscreen: the progress bar on the first load, the white screen on
// the next, the start panel between them.
#include <gtest/gtest.h>

#include <memory>

#include "flow/GameTypes.h"
#include "flow/LevelManager.h"
#include "loading/LoadingScreen.h"
#include "platform/core/Screen.h"
#include "platform/graphics/gles/GlesDevice.h"
#include "platform/graphics/gles/GlesHost.h"
#include "platform/graphics/scene/RenderPipeline.h"
#include "platform/host/Engine.h"
#include "platform/ui/UiModule.h"
#include "platform/ui/UiRenderer.h"
#include "support/RuntimeFixture.h"

namespace {

constexpr int W = 270, H = 480; // a quarter of the reference resolution: same layout, fewer pixels

class LoadingRender : public testing_support::RuntimeFixture {
protected:
    void SetUp() override {
        try {
            engine::gfx::HostOptions o;
            o.width = W;
            o.height = H;
            host = std::make_unique<engine::gfx::GlesHost>(o);
        } catch (const std::exception& e) {
            GTEST_SKIP() << "no GL context: " << e.what();
        }
        device = std::make_unique<engine::gfx::GlesDevice>(*host);
        ui = std::make_unique<engine::UiRenderer>(*device);
        engine::Screen::width = W;
        engine::Screen::height = H;
        engine::RegisterPlatformTypes();
        RegisterGameTypes();
        engine::InstallUi(rt());
        auto& pipeline = engine::RenderPipeline::Install(rt(), *device);
        pipeline.SetUiDrawer([this](engine::gfx::DrawList& list, glm::ivec2 size) { ui->Append(rt(), list, size); });
        rt().LoadBuildList();
    }
    // Pixel at (x, y) in fractions of the screen from the bottom left.
    glm::ivec4 Pixel(float fx, float fy) {
        engine::gfx::Image img = device->ReadPixels();
        int x = static_cast<int>(fx * (W - 1)), y = static_cast<int>((1.0f - fy) * (H - 1)); // rows top-down
        engine::gfx::Color32 c = img.At(x, y);
        return {c.r, c.g, c.b, c.a};
    }
    static bool Near(glm::ivec4 a, glm::ivec3 b, int tol = 12) {
        return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
    }
    std::unique_ptr<engine::gfx::GlesHost> host;
    std::unique_ptr<engine::gfx::GlesDevice> device;
    std::unique_ptr<engine::UiRenderer> ui;
};

TEST_F(LoadingRender, ProgressBarOnTheFirstLoadWhiteScreenOnTheNext) {
    rt().LoadSceneNow("Loading");
    Step(50); // fade-in done, the bar filling towards one half
    const glm::ivec3 yellow(250, 199, 64), navy(31, 41, 77), white(255, 255, 255);
    // The bar spans 760 of 1080 units around the centre, 40 units below it.
    EXPECT_TRUE(Near(Pixel(0.5f - 0.30f, 0.5f - 40.0f / 1920.0f), yellow)) << "filled part";
    EXPECT_FALSE(Near(Pixel(0.5f + 0.30f, 0.5f - 40.0f / 1920.0f), yellow)) << "not yet filled";
    EXPECT_TRUE(Near(Pixel(0.1f, 0.9f), navy)) << "progress view backdrop";

    ASSERT_TRUE(StepUntil([] { return !LoadingScreen::Instance->loadingScreen->activeSelf(); }, 300));
    Step(30);
    EXPECT_TRUE(Near(Pixel(0.5f, 0.5f - 200.0f / 1920.0f), yellow)) << "the start button";
    LevelManager::Instance->NextScenario();
    Step(31);
    EXPECT_TRUE(Near(Pixel(0.5f, 0.5f), white)) << "later loads cover the screen in white";
    EXPECT_TRUE(Near(Pixel(0.05f, 0.05f), white));
}

} // namespace
