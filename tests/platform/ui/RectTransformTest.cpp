/*
 * Checks how anchors, pivot, offset and size delta become a rectangle, in canvas units and in
 * screen pixels, and how the canvas scaler finds the factor between the two. The layout tests
 * build a canvas with a scaler through the fixture, set the fields directly and then ask for the
 * rectangle. A call that is given a screen size answers for that screen; a call without one uses
 * the game's current screen. Rectangles are measured from the bottom-left corner with y growing
 * upwards.
 */
#include <cmath>

#include "UiFixture.h"
#include "platform/core/Screen.h"

namespace {

using engine::RectTransform;
using ui_test::UiFixture;

// Compares within a thousandth of a unit because layouts go through float arithmetic; `what` tells
// which row of a table failed.
void ExpectRect(const engine::gfx::Rect& r, float x, float y, float w, float h, const std::string& what) {
    EXPECT_NEAR(r.x, x, 1e-3f) << what;
    EXPECT_NEAR(r.y, y, 1e-3f) << what;
    EXPECT_NEAR(r.width, w, 1e-3f) << what;
    EXPECT_NEAR(r.height, h, 1e-3f) << what;
}

class RectTransformTest : public UiFixture {};

// The expected numbers follow one rule: size is the anchor span plus sizeDelta, and the pivot
// point sits at anchoredPosition from the anchors. For "stretch with margins" the width is 1080 -
// 100 = 980 and x is 540 - 980 / 2 = 50. For "top-right corner" x is 1080 - 20 - 200 = 860.
TEST_F(RectTransformTest, AnchorsAndPivotsAtTwoScreenSizes) {
    struct Layout {
        const char* name;
        glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        // Canvas rectangles on a 1080 x 1920 screen (scale 1) and on 540 x 1200 (scale 0.5 when the
        // width is matched, so the canvas is 1080 x 2400 units).
        engine::gfx::Rect onA, onB;
    };
    const Layout cases[] = {
        {"centre point",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {300, 200},
         {390, 860, 300, 200},
         {390, 1100, 300, 200}},
        {"stretch with margins",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-100, -50},
         {50, 25, 980, 1870},
         {50, 25, 980, 2350}},
        {"top-right corner",
         {1, 1},
         {1, 1},
         {1, 1},
         {-20, -30},
         {200, 100},
         {860, 1790, 200, 100},
         {860, 2270, 200, 100}},
        {"bottom bar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 40}, {0, 120}, {0, 40, 1080, 120}, {0, 40, 1080, 120}},
        {"pivot at its corner",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {10, 10},
         {100, 50},
         {550, 970, 100, 50},
         {550, 1210, 100, 50}},
    };
    engine::Canvas* canvas = MakeCanvas("Canvas");
    for (const Layout& c : cases) {
        engine::GameObject* go = MakeElement(c.name, canvas->transform(), {0, 0}, {0, 0});
        auto* rt = go->GetComponent<RectTransform>();
        rt->anchorMin = c.anchorMin;
        rt->anchorMax = c.anchorMax;
        rt->pivot = c.pivot;
        rt->anchoredPosition = c.anchoredPosition;
        rt->sizeDelta = c.sizeDelta;

        // At scale 1 canvas units and pixels coincide, so both calls are held to the same numbers.
        ExpectRect(rt->GetCanvasRect({1080, 1920}), c.onA.x, c.onA.y, c.onA.width, c.onA.height,
                   std::string(c.name) + " canvas, 1080x1920");
        ExpectRect(rt->GetScreenRect({1080, 1920}), c.onA.x, c.onA.y, c.onA.width, c.onA.height,
                   std::string(c.name) + " pixels, 1080x1920");
        ExpectRect(rt->GetCanvasRect({540, 1200}), c.onB.x, c.onB.y, c.onB.width, c.onB.height,
                   std::string(c.name) + " canvas, 540x1200");
        // Pixels are canvas units times the scale: the centre point's {390, 1100, 300, 200}
        // becomes {195, 550, 150, 100}.
        ExpectRect(rt->GetScreenRect({540, 1200}), c.onB.x * 0.5f, c.onB.y * 0.5f, c.onB.width * 0.5f,
                   c.onB.height * 0.5f, std::string(c.name) + " pixels, 540x1200");
        // rect() is relative to the pivot, for the game's current screen.
        const engine::gfx::Rect local = rt->rect();
        // A pivot of 0.5 on a width of 300 puts the left edge at -150, a pivot of 0 at 0.
        // Comparing with onA relies on the current screen being 1080 x 1920.
        EXPECT_NEAR(local.x, -c.pivot.x * c.onA.width, 1e-3f) << c.name;
        EXPECT_NEAR(local.y, -c.pivot.y * c.onA.height, 1e-3f) << c.name;
    }
}

TEST_F(RectTransformTest, ChildrenLayOutInTheirParentsRectangle) {
    engine::Canvas* canvas = MakeCanvas("Canvas");
    engine::GameObject* panel = MakeElement("Panel", canvas->transform(), {0, 0}, {0, 0});
    auto* prt = panel->GetComponent<RectTransform>();
    prt->anchorMin = prt->anchorMax = prt->pivot = {1, 1};
    prt->anchoredPosition = {-20, -30};
    prt->sizeDelta = {200, 100};

    engine::GameObject* fill = MakeElement("Fill", panel->transform(), {0, 0}, {0, 0});
    auto* frt = fill->GetComponent<RectTransform>();
    // With a zero sizeDelta, anchors spanning the parent give exactly the parent's rectangle.
    frt->anchorMin = {0, 0};
    frt->anchorMax = {1, 1};
    ExpectRect(frt->GetCanvasRect({1080, 1920}), 860, 1790, 200, 100, "stretched child");

    engine::GameObject* dot = MakeElement("Dot", panel->transform(), {5, 5}, {10, 10});
    auto* drt = dot->GetComponent<RectTransform>();
    // Anchor and pivot are both the lower-left corner, so the offset adds directly to the panel's
    // origin: 860 + 5 and 1790 + 5.
    drt->anchorMin = drt->anchorMax = {0, 0};
    drt->pivot = {0, 0};
    ExpectRect(drt->GetCanvasRect({1080, 1920}), 865, 1795, 10, 10, "child at the parent's corner");

    // An object without a RectTransform fills its parent, and so do the elements laid out in it.
    engine::GameObject* group = Create("Group", panel->transform());
    engine::GameObject* inner = MakeElement("Inner", group->transform(), {0, 0}, {20, 20});
    // The panel's centre is (960, 1840), and half of 20 is taken off both ways.
    ExpectRect(inner->GetComponent<RectTransform>()->GetCanvasRect({1080, 1920}), 950, 1830, 20, 20,
               "centred in a plain object");
}

TEST_F(RectTransformTest, TransformScaleMirrorsAboutThePivot) {
    engine::Canvas* canvas = MakeCanvas("Canvas");
    engine::GameObject* bubble = MakeElement("Bubble", canvas->transform(), {0, 0}, {300, 100});
    auto* rt = bubble->GetComponent<RectTransform>();
    rt->pivot = {0, 0.5f}; // the rectangle starts at x = 540
    ExpectRect(rt->GetScreenRect({1080, 1920}), 540, 910, 300, 100, "unmirrored");
    // A negative x scale flips the span 540..840 about the pivot at 540 to 240..540; the reported
    // width stays positive.
    bubble->transform()->SetLocalScale({-1, 1, 1});
    ExpectRect(rt->GetScreenRect({1080, 1920}), 240, 910, 300, 100, "mirrored");
    // Layout itself ignores the Transform.
    ExpectRect(rt->GetCanvasRect({1080, 1920}), 540, 910, 300, 100, "layout");
    // Scale applies to children too, about the parent's pivot.
    engine::GameObject* label = MakeElement("Label", bubble->transform(), {0, 0}, {100, 50});
    // Unmirrored, the label would span 640..740 around the bubble's centre at 690. Flipped about
    // the bubble's pivot at 540 it spans 340..440.
    ExpectRect(label->GetComponent<RectTransform>()->GetScreenRect({1080, 1920}), 340, 935, 100, 50,
               "child of a mirrored parent");
}

TEST_F(RectTransformTest, SetSizeKeepsTheAnchors) {
    engine::Canvas* canvas = MakeCanvas("Canvas");
    engine::GameObject* go = MakeElement("Area", canvas->transform(), {0, 0}, {0, 0});
    auto* rt = go->GetComponent<RectTransform>();
    rt->anchorMin = {0, 0.5f};
    rt->anchorMax = {1, 0.5f};
    // SetSize has to take the anchor span off the wanted size. Horizontally the span is the full
    // 1080, which leaves a sizeDelta of -580; vertically the anchors meet, so sizeDelta is the
    // height itself.
    rt->SetSize({500, 200});
    EXPECT_FLOAT_EQ(rt->sizeDelta.x, 500.0f - 1080.0f);
    EXPECT_FLOAT_EQ(rt->sizeDelta.y, 200.0f);
    ExpectRect(rt->GetCanvasRect(), 290, 860, 500, 200, "resized");
}

TEST_F(RectTransformTest, CanvasScalerMatchesWidthHeightOrABlend) {
    struct Case {
        glm::vec2 screen;
        float match;
        float scale;
    };
    // The rows take 1080 x 1920 as the scaler's default reference size. Match 0 uses the width
    // ratio, 1 the height ratio, and values between blend on a log scale: for 2160 x 960 the
    // ratios 2 and 0.5 give 1, where a plain average would give 1.25.
    const Case cases[] = {
        {{1080, 1920}, 0.0f, 1.0f},
        {{540, 960}, 0.0f, 0.5f},
        {{540, 1920}, 0.0f, 0.5f},
        {{540, 1920}, 1.0f, 1.0f},
        {{1080, 3840}, 1.0f, 2.0f},
        {{2160, 960}, 0.5f, 1.0f},            // twice as wide, half as high: the blend keeps 1
        {{540, 1920}, 0.5f, std::sqrt(0.5f)}, // halfway between 0.5 and 1 on a log scale
    };
    engine::CanvasScaler scaler;
    for (const Case& c : cases) {
        scaler.matchWidthOrHeight = c.match;
        EXPECT_NEAR(scaler.ScaleFor(c.screen), c.scale, 1e-5f)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
    }
    scaler.uiScaleMode = engine::CanvasScaler::ScaleMode::ConstantPixelSize;
    scaler.scaleFactor = 2.0f;
    // The screen plays no part in this mode; matching the width would have given 0.5.
    EXPECT_FLOAT_EQ(scaler.ScaleFor({540, 960}), 2.0f);
    scaler.uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    EXPECT_FLOAT_EQ(scaler.ScaleFor({0, 0}), 1.0f); // no screen yet: no division by zero
}

} // namespace
