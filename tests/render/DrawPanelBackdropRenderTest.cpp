// The draw panel's backdrop offscreen: while the panel is open for a choice the scene behind it shows
// blurred; once it has closed, and while face parts are drawn onto a head, the scene is sharp.
#include <algorithm>
#include <cstdlib>

#include "OffscreenFixture.h"
#include "gestures/GestureDataSO.h"
#include "gestures/GestureInputHandler.h"
#include "gestures/GestureManager.h"
#include "platform/core/Resources.h"

namespace {

class DrawPanelBackdrop : public render_test::OffscreenFixture {
protected:
    void SetUp() override { Open(1080, 1920); }
    // The largest colour step between neighbouring pixels of a row across the house's walls.
    int SharpestStep(int y) const {
        int best = 0;
        for (int x = 1; x < width; ++x) {
            const glm::ivec3 d = glm::abs(PixelAt(x, y) - PixelAt(x - 1, y));
            best = std::max({best, d.r, d.g, d.b});
        }
        return best;
    }
};

TEST_F(DrawPanelBackdrop, TheSceneBehindTheOpenPanelIsBlurred) {
    rt().LoadSceneNow("GestureTest");
    Step(2);
    Capture();
    const int row = 780; // through the house and its door
    const int sharp = SharpestStep(row);
    ASSERT_GT(sharp, 100) << "the house's walls are sharp edges in the scene";

    GestureManager* manager = GestureManager::Instance();
    ASSERT_NE(manager, nullptr);
    manager->BeginDrawing(engine::Resources::Load<GestureDataSO>("GestureSet/Test"), false);
    GestureInputHandler* handler = manager->InputHandler();
    ASSERT_TRUE(StepUntil([&] { return handler->canInput; }, 120));
    Capture();
    SaveCapture(std::string(QUILL_BINARY_DIR) + "/draw-panel-backdrop.png");
    const int blurred = SharpestStep(row);
    EXPECT_LT(blurred, 40) << "behind the open panel the walls are soft (sharpest step " << sharp
                           << " before)";
    // Blurred, not hidden: the wall colour still shows beside the door, under the draw area's light veil.
    const glm::ivec3 wall = PixelAt(250, row);
    EXPECT_GT(wall.r, wall.g + 40) << "the red wall shows through";

    manager->StopDrawing();
    ASSERT_TRUE(StepUntil([&] { return !manager->IsDrawing(); }, 120));
    Step();
    Capture();
    EXPECT_GT(SharpestStep(row), 100) << "with the panel closed the scene is sharp again";

    // Drawing face parts onto a head needs the head in view as it is: no backdrop then.
    manager->BeginDrawing(engine::Resources::Load<GestureDataSO>("GestureSet/Test"), true);
    ASSERT_TRUE(StepUntil([&] { return handler->canInput; }, 120));
    Capture();
    EXPECT_GT(SharpestStep(row), 100) << "a faceless drawing shows the scene sharp";
    manager->StopDrawing();
    ASSERT_TRUE(StepUntil([&] { return !manager->IsDrawing(); }, 120));

    // And a choice drawing after it has the backdrop again.
    manager->BeginDrawing(engine::Resources::Load<GestureDataSO>("GestureSet/Test"), false);
    ASSERT_TRUE(StepUntil([&] { return handler->canInput; }, 120));
    Capture();
    EXPECT_LT(SharpestStep(row), 40);
}

} // namespace
