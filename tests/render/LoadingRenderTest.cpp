// The shipped launch scene rendered offscreen: the progress bar on the first load, the white screen on
// the next, the start panel between them.
#include "OffscreenFixture.h"
#include "flow/LevelManager.h"
#include "loading/LoadingScreen.h"

namespace {

class LoadingRender : public render_test::OffscreenFixture {
protected:
    void SetUp() override { Open(270, 480); } // a quarter of the reference resolution: same layout
};

TEST_F(LoadingRender, ProgressBarOnTheFirstLoadWhiteScreenOnTheNext) {
    rt().LoadSceneNow("Loading");
    Step(50); // fade-in done, the bar filling towards one half
    Capture();
    const glm::ivec3 yellow(250, 199, 64), navy(31, 41, 77), white(255, 255, 255);
    // The bar spans 760 of 1080 units around the centre, 40 units below it.
    EXPECT_TRUE(Near(Pixel(0.5f - 0.30f, 0.5f - 40.0f / 1920.0f), yellow)) << "filled part";
    EXPECT_FALSE(Near(Pixel(0.5f + 0.30f, 0.5f - 40.0f / 1920.0f), yellow)) << "not yet filled";
    EXPECT_TRUE(Near(Pixel(0.1f, 0.9f), navy)) << "progress view backdrop";

    ASSERT_TRUE(StepUntil([] { return !LoadingScreen::Instance()->loadingScreen->activeSelf(); }, 300));
    Step(30);
    Capture();
    EXPECT_TRUE(Near(Pixel(0.5f - 0.18f, 0.5f - 200.0f / 1920.0f), yellow, 20))
        << "the start button, beside its label";
    LevelManager::Instance()->NextScenario();
    Step(31);
    Capture();
    EXPECT_TRUE(Near(Pixel(0.5f, 0.5f), white)) << "later loads cover the screen in white";
    EXPECT_TRUE(Near(Pixel(0.05f, 0.05f), white));
}

} // namespace
