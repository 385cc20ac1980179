// The showcase scene at the reference resolution: world shapes through the camera, text, and a
// half-transparent canvas group blended over the world.
#include "OffscreenFixture.h"
#include "platform/graphics/scene/Camera.h"

namespace {

class ShowcaseRender : public render_test::OffscreenFixture {
protected:
    void SetUp() override { Open(1080, 1920); }
};

TEST_F(ShowcaseRender, ShapesTextAndBlendedGroupLandWhereTheyShould) {
    rt().LoadSceneNow("Showcase");
    Step(10);
    Capture();
    engine::Camera* cam = engine::Camera::main();
    ASSERT_NE(cam, nullptr);
    // The door's centre, through the camera.
    glm::vec3 door = cam->WorldToScreenPoint(glm::vec3(1.6f, -1.2f, 0.0f));
    EXPECT_TRUE(Near(PixelAt(static_cast<int>(door.x), static_cast<int>(door.y)), Rgb(0.55f, 0.33f, 0.2f)));
    // Sky where nothing is drawn.
    EXPECT_TRUE(Near(PixelAt(60, 1000), Rgb(0.55f, 0.75f, 0.95f)));
    // The head is drawn over the body (higher sorting order).
    glm::vec3 head = cam->WorldToScreenPoint(glm::vec3(-1.4f, -0.6f, 0.0f));
    EXPECT_TRUE(
        Near(PixelAt(static_cast<int>(head.x), static_cast<int>(head.y)), Rgb(0.98f, 0.85f, 0.72f), 16));

    // Title text: dark glyph pixels inside its box, sky around them.
    int dark = 0;
    for (int y = 1920 - 250; y < 1920 - 70; y += 2)
        for (int x = 100; x < 980; x += 2)
            if (Near(PixelAt(x, y), Rgb(0.1f, 0.12f, 0.25f), 40)) ++dark;
    EXPECT_GT(dark, 500) << "the title is drawn";
    EXPECT_LT(dark, 20000) << "and is text, not a filled box";

    // The veil: white at half opacity over the grass (or sky) behind it, away from its caption.
    glm::ivec3 veil = PixelAt(40, 120);
    glm::ivec3 expected = (Rgb(1, 1, 1) + Rgb(0.45f, 0.7f, 0.35f)) / 2;
    glm::ivec3 overSky = (Rgb(1, 1, 1) + Rgb(0.55f, 0.75f, 0.95f)) / 2;
    EXPECT_TRUE(Near(veil, expected, 14) || Near(veil, overSky, 14))
        << veil.r << " " << veil.g << " " << veil.b;
    EXPECT_FALSE(Near(veil, Rgb(1, 1, 1), 20)) << "not opaque";
}

} // namespace
