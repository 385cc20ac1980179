// The gesture test scene offscreen: the draw panel over the scene, a cross drawn with the scripted input
// shows as two stroke lines, and submitting it is recognised.
#include "OffscreenFixture.h"
#include "gestures/GestureDataSO.h"
#include "gestures/GestureInputHandler.h"
#include "gestures/GestureManager.h"
#include "platform/core/Resources.h"
#include "platform/input/model/Input.h"
#include "platform/ui/RectTransform.h"

namespace {

class GestureRender : public render_test::OffscreenFixture {
protected:
    void SetUp() override { Open(1080, 1920); }
    void Tap(glm::vec2 p) {
        Press(p.x, p.y, true);
        Step();
        Release(true);
        Step();
    }
};

TEST_F(GestureRender, ADrawnCrossShowsItsStrokesAndIsRecognised) {
    rt().LoadSceneNow("GestureTest");
    Step();
    GestureManager* manager = GestureManager::Instance();
    ASSERT_NE(manager, nullptr);
    manager->BeginDrawing(engine::Resources::Load<GestureDataSO>("GestureSet/Test"), false);
    GestureInputHandler* handler = manager->InputHandler();
    ASSERT_TRUE(StepUntil([&] { return handler->canInput; }, 60));
    auto script = engine::ScriptedInput::FromFile(engine::Resources::FullPath("GestureSet/Cross.input"));
    auto shifted = std::make_shared<engine::ScriptedInput>();
    for (auto e : script->events()) {
        e.frame += rt().frameCount();
        e.pointer.touch = true;
        shifted->Add(e);
    }
    engine::Input::AddSource(shifted);
    ASSERT_TRUE(StepUntil([&] { return shifted->Finished(); }, 600));
    Step();
    Capture();
    SaveCapture(std::string(QUILL_BINARY_DIR) + "/gesture-cross.png");
    EXPECT_EQ(handler->LineRenderers().size(), 2u);
    // Stroke pixels: the line colour somewhere along the first stroke's points.
    const auto& pts = handler->Points();
    ASSERT_GT(pts.size(), 10u);
    // The draw area's backdrop well away from the strokes, and every recorded point against it.
    const glm::ivec3 backdrop = PixelAt(static_cast<int>(pts[0].x) - 150, static_cast<int>(-pts[0].y) + 150);
    int onStroke = 0;
    for (const auto& pt : pts)
        if (!Near(PixelAt(static_cast<int>(pt.x), static_cast<int>(-pt.y)), backdrop, 60)) ++onStroke;
    EXPECT_GT(onStroke, static_cast<int>(pts.size() * 9 / 10))
        << "the strokes are drawn where the finger went";

    engine::GameObject* submit = rt().Find("SubmitButton");
    ASSERT_NE(submit, nullptr);
    auto r = submit->GetComponent<engine::RectTransform>()->GetScreenRect();
    Tap({r.x + r.width / 2, r.y + r.height / 2});
    ASSERT_FALSE(LogLines().empty());
    EXPECT_EQ(LogLines().back().rfind("Cross ", 0), 0u) << LogLines().back();
    EXPECT_NE(LogLines().back().find("// lines count 2"), std::string::npos) << LogLines().back();
}

} // namespace
