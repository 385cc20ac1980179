// The draw panel offscreen on four phone sizes, with a drawing on it: the pictures of what to draw
// beside the labels, the buttons on screen. Saves draw-panel-WxH.png and draw-panel-face-WxH.png in
// the build folder to look at.
#include "OffscreenFixture.h"
#include "gestures/FacelessInstructionPanelController.h"
#include "gestures/GestureDataSO.h"
#include "gestures/GestureInputHandler.h"
#include "gestures/GestureManager.h"
#include "gestures/GestureSymbolImage.h"
#include "loading/FadingPanel.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/input/model/Input.h"
#include "platform/input/model/ScriptedInput.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiLayout.h"

namespace {

// The parameter is the screen size in pixels, and the whole test runs once for each size.
class DrawPanelRender : public render_test::OffscreenFixture, public testing::WithParamInterface<glm::ivec2> {
protected:
    void SetUp() override { Open(GetParam().x, GetParam().y); }

    // A template's script fitted into the draw area, drawn with a finger.
    void Draw(GestureInputHandler* handler, const std::string& name, glm::vec2 at, float share) {
        // The recording is only read. Its points are measured, then copied into a new script with
        // fitted positions and new frame numbers. `at` is the target centre as a fraction of the
        // draw area, and `share` is how much of the area's shorter side the drawing fills.
        auto original =
            engine::ScriptedInput::FromFile(engine::Resources::FullPath("GestureSet/" + name + ".input"));
        // The bounds start inside out, so the first point replaces both corners.
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (const auto& e : original->events())
            if (e.pointer.kind != engine::PointerEvent::Kind::Up) {
                lo = glm::min(lo, glm::vec2(e.pointer.x, e.pointer.y));
                hi = glm::max(hi, glm::vec2(e.pointer.x, e.pointer.y));
            }
        const engine::Rect area = handler->DrawArea();
        // The drawing's longer side is fitted to the area's shorter one, which keeps its
        // proportions. In an area of 1000 x 800 with a share of 0.55, a drawing of 400 x 200 gets
        // a scale of 440 / 400 = 1.1 and becomes 440 x 220.
        const float scale = share * std::min(area.width, area.height) / std::max(hi.x - lo.x, hi.y - lo.y);
        const glm::vec2 centre(area.x + area.width * at.x, area.y + area.height * at.y);
        // Every fourth move is enough for a picture, and each frame here is a full software render.
        auto placed = std::make_shared<engine::ScriptedInput>();
        // Events carry absolute frame numbers, so they are renumbered from the present frame.
        long frame = rt().frameCount();
        int moves = 0;
        for (auto e : original->events()) {
            // Only moves reach the counter, so the first, fifth, ninth and so on are kept, while
            // downs and ups always stay and strokes begin and end properly.
            if (e.pointer.kind == engine::PointerEvent::Kind::Move && moves++ % 4 != 0) continue;
            // A new stroke waits three frames, which leaves a gap after the previous one ends.
            frame += e.pointer.kind == engine::PointerEvent::Kind::Down ? 3 : 1;
            e.frame = frame;
            e.pointer.touch = true;
            // The middle of the bounds moves to `centre`, and other points keep their scaled
            // distance from it.
            const glm::vec2 p = centre + (glm::vec2(e.pointer.x, e.pointer.y) - (lo + hi) * 0.5f) * scale;
            e.pointer.x = p.x;
            e.pointer.y = p.y;
            placed->Add(e);
        }
        engine::Input::AddSource(placed);
        ASSERT_TRUE(StepUntil([&] { return placed->Finished(); }, 300));
        Step();
    }
    // How many of a picture's points show its colour on screen.
    int PicturePixels(GestureSymbolImage* image, glm::ivec3 colour) {
        // The strokes are laid out in canvas units, then taken to pixels by the element's own
        // placement; the 1 in the vector lets the matrix apply its translation.
        const engine::gfx::Rect box = image->GetComponent<engine::RectTransform>()->GetCanvasRect();
        const auto placement = engine::UiLayout::Resolve(image->gameObject(), glm::vec2(width, height));
        int hits = 0, total = 0;
        for (const auto& stroke : image->StrokesIn(box))
            for (const glm::vec2& p : stroke) {
                const glm::vec3 s = placement.toScreen * glm::vec3(p, 1.0f);
                ++total;
                if (Near(PixelAt(static_cast<int>(s.x), static_cast<int>(s.y)), colour, 40)) ++hits;
            }
        // The result is a percentage, 45 hits of 50 points giving 90. A picture without points
        // gives -1, which fails the checks below and avoids dividing by zero.
        return total == 0 ? -1 : hits * 100 / total;
    }
    std::string Size() const { return std::to_string(width) + "x" + std::to_string(height); }
};

TEST_P(DrawPanelRender, ThePanelShowsWhatToDrawAndItsButtonsOnEveryPhone) {
    rt().LoadSceneNow("GestureTest");
    Step();
    GestureManager* manager = GestureManager::Instance();
    ASSERT_NE(manager, nullptr);
    GestureInputHandler* handler = manager->InputHandler();
    // Every frame here is a full software render: short fades and punch, the same pictures.
    manager->drawPanel->fadeDuration = 0.05f;
    manager->facelessInstructionPanel->punchDuration = 0.05f;
    manager->BeginDrawing(engine::Resources::Load<GestureDataSO>("GestureSet/Scenario_1D"), false);
    // The panel takes no strokes until canInput is set, so drawing has to wait for it.
    ASSERT_TRUE(StepUntil([&] { return handler->canInput; }, 60));
    Draw(handler, "Flower", {0.5f, 0.5f}, 0.55f);
    Step();
    Capture();
    SaveCapture(std::string(QUILL_BINARY_DIR) + "/draw-panel-" + Size() + ".png");

    const glm::ivec3 symbolColour = Rgb(1.0f, 0.84f, 0.42f);
    EXPECT_GE(PicturePixels(manager->choiceOneSymbol.Get(), symbolColour), 90)
        << "the flower beside its label";
    EXPECT_GE(PicturePixels(manager->choiceTwoSymbol.Get(), symbolColour), 90) << "the briefs beside theirs";
    // Both buttons are drawn inside the screen: their colour at their centres.
    const auto centre = [&](const char* name) {
        // The sample is halfway across but only 15% of the way up: 15 pixels above the lower edge
        // of a button 100 pixels high.
        const engine::gfx::Rect r = rt().Find(name)->GetComponent<engine::RectTransform>()->GetScreenRect();
        return PixelAt(static_cast<int>(r.x + r.width / 2), static_cast<int>(r.y + r.height * 0.15f));
    };
    EXPECT_TRUE(Near(centre("SubmitButton"), Rgb(0.3f, 0.7f, 0.4f), 20)) << "Done";
    EXPECT_TRUE(Near(centre("ClearButton"), Rgb(0.75f, 0.4f, 0.35f), 20)) << "Clear";

    const engine::gfx::Rect clear =
        rt().Find("ClearButton")->GetComponent<engine::RectTransform>()->GetScreenRect();
    Press(clear.x + clear.width / 2, clear.y + clear.height / 2, true);
    // Press and release fall in separate frames, so the button sees a complete tap.
    Step();
    Release(true);
    Step();
    // The flower's strokes were there until now, so an empty list means the tap reached the
    // button.
    EXPECT_TRUE(handler->LineRenderers().empty());
    manager->StopDrawing();
    // Closing takes several frames, and the next drawing must not begin before the panel has
    // finished.
    ASSERT_TRUE(StepUntil([&] { return !manager->IsDrawing(); }, 120));
    manager->BeginDrawing(engine::Resources::Load<GestureDataSO>("GestureSet/Scenario_1F"), true);
    ASSERT_TRUE(StepUntil([&] { return handler->canInput; }, 60));
    Step(5); // the instruction's punch
    Capture();
    SaveCapture(std::string(QUILL_BINARY_DIR) + "/draw-panel-face-" + Size() + ".png");
    EXPECT_GE(PicturePixels(manager->facelessPartSymbol.Get(), symbolColour), 90) << "the eye to draw";
}

INSTANTIATE_TEST_SUITE_P(Phones, DrawPanelRender,
                         testing::Values(glm::ivec2(720, 1280), glm::ivec2(1080, 1920),
                                         glm::ivec2(1080, 2400), glm::ivec2(1440, 3200)),
                         [](const testing::TestParamInfo<glm::ivec2>& i) {
                             // GoogleTest allows only letters, digits and underscores in this
                             // name, so the size is joined with an "x", as in 720x1280.
                             return std::to_string(i.param.x) + "x" + std::to_string(i.param.y);
                         });

} // namespace
