/*
 * Builds small interface trees, turns them into a draw list with the renderer and checks that
 * list: positions, colours, texture coordinates and textures, without comparing any pixels. A test
 * sets up components, calls Frame() and then reads the list, which holds the latest frame only.
 * The sprite tests add picture files on disk and check loading, reuse and the fallback for a
 * broken one. Tests of bad content load scene JSON and look for the field's name in the error.
 */
#include <algorithm>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "UiFixture.h"
#include "platform/core/ContentError.h"
#include "platform/core/Resources.h"
#include "platform/core/Screen.h"
#include "platform/graphics/model/Image.h"
#include "platform/graphics/null/NullDevice.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRenderer.h"

namespace {

using engine::gfx::Rect;
using ui_test::UiFixture;

class RenderTest : public UiFixture {
protected:
    // The base fixture is constructed first, so the interface types are already registered when
    // the canvas is made.
    RenderTest() { canvas = MakeCanvas("Canvas"); }

    // Builds one frame of interface and runs it on the null device (which checks every texture).
    void Frame(glm::ivec2 screen = {1080, 1920}) {
        // The list is reused, and clearing it keeps the last frame's vertices out of this one.
        // Tests that call Frame() twice and then count or measure vertices depend on this.
        list.Clear();
        ui.Append(rt(), list, screen);
        device.Execute(list);
    }
    Rect Bounds() const {
        auto v = list.Vertices();
        if (v.empty()) return {};
        // Starting from the first vertex instead of zero keeps the origin out of the bounds; that
        // is why an empty list has to return before this.
        glm::vec2 lo(v[0].position), hi(v[0].position);
        for (const auto& x : v) {
            lo = glm::min(lo, glm::vec2(x.position));
            hi = glm::max(hi, glm::vec2(x.position));
        }
        return Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }
    std::vector<int> VertexAlphas() const {
        std::vector<int> out;
        for (const auto& x : list.Vertices())
            out.push_back(x.color.a);
        return out;
    }

    // Members are built in this order and destroyed in reverse, so the device exists before the
    // renderer that is constructed with it and outlives it.
    engine::gfx::NullDevice device{{1080, 1920}};
    engine::UiRenderer ui{device};
    engine::gfx::DrawList list;
    engine::Canvas* canvas = nullptr;
};

// The tolerance is a hundredth of a pixel, wide enough for float rounding at screen-sized
// coordinates.
void ExpectRect(const Rect& r, const Rect& want, const std::string& what) {
    EXPECT_NEAR(r.x, want.x, 1e-2f) << what;
    EXPECT_NEAR(r.y, want.y, 1e-2f) << what;
    EXPECT_NEAR(r.width, want.width, 1e-2f) << what;
    EXPECT_NEAR(r.height, want.height, 1e-2f) << what;
}

TEST_F(RenderTest, GroupAlphaMultipliesDownTheTree) {
    engine::GameObject* outer = Create("Outer", canvas->transform());
    outer->AddComponent<engine::CanvasGroup>()->alpha = 0.5f;
    MakeImage("InOuter", outer->transform(), {0, 0}, {10, 10});
    engine::GameObject* inner = Create("Inner", outer->transform());
    inner->AddComponent<engine::CanvasGroup>()->alpha = 0.5f;
    // The image's own alpha multiplies with the groups' as well: 0.5 x 0.5 x 0.8 = 0.2, which is
    // 51 of 255.
    MakeImage("InInner", inner->transform(), {0, 0}, {10, 10})->color.a = 0.8f;
    engine::GameObject* fresh = Create("Fresh", inner->transform());
    auto* freshGroup = fresh->AddComponent<engine::CanvasGroup>();
    freshGroup->alpha = 0.6f;
    // This cuts the chain: without it the last image would get 0.5 x 0.5 x 0.6 = 0.15 instead of
    // 0.6.
    freshGroup->ignoreParentGroups = true;
    engine::Image* last = MakeImage("InFresh", fresh->transform(), {0, 0}, {10, 10});

    Frame();
    // 0.5, then 0.5 x 0.5 x 0.8, then a group that starts afresh at 0.6; four vertices per image.
    const std::vector<int> want = {128, 128, 128, 128, 51, 51, 51, 51, 153, 153, 153, 153};
    EXPECT_EQ(VertexAlphas(), want);
    EXPECT_NEAR(engine::CanvasGroup::EffectiveAlpha(last->gameObject()), 0.6f, 1e-6f);
    // EffectiveAlpha covers the groups only, so the image's 0.8 is not in the 0.25.
    EXPECT_NEAR(engine::CanvasGroup::EffectiveAlpha(rt().Find("InInner")), 0.25f, 1e-6f);

    // A fully transparent group draws nothing below it.
    outer->GetComponent<engine::CanvasGroup>()->alpha = 0.0f;
    // The inner group has to inherit again, or it would still draw at 0.6 under the transparent
    // outer one and the list would not be empty.
    freshGroup->ignoreParentGroups = false;
    Frame();
    EXPECT_TRUE(list.Vertices().empty());
}

TEST_F(RenderTest, ImagesDrawInHierarchyOrderAcrossCanvases) {
    engine::Canvas* top = MakeCanvas("Top", 3);
    // This image is created before the other two but must be drawn last, so creation order cannot
    // pass for drawing order.
    MakeImage("OnTop", top->transform(), {0, 0}, {10, 10})->color = {0, 0, 1, 1};
    engine::Image* parent = MakeImage("Parent", canvas->transform(), {0, 0}, {10, 10});
    parent->color = {1, 0, 0, 1};
    MakeImage("Child", parent->transform(), {0, 0}, {10, 10})->color = {0, 1, 0, 1};
    Frame();
    std::vector<int> reds, blues;
    for (const auto& v : list.Vertices()) {
        reds.push_back(v.color.r);
        blues.push_back(v.color.b);
    }
    // Three images of four vertices each: indices 0, 4 and 8 are the first vertices of the first,
    // second and third image drawn.
    ASSERT_EQ(reds.size(), 12u);
    EXPECT_EQ(reds[0], 255);  // the parent first
    EXPECT_EQ(reds[4], 0);    // then its child
    EXPECT_EQ(blues[8], 255); // the higher sorting order last, on top
    // Screen space in pixels with the origin bottom-left.
    const glm::mat4& vp = list.Matrix(list.Commands().front());
    // The top-right pixel corner must land on (1, 1) in clip space.
    const glm::vec4 corner = vp * glm::vec4(1080, 1920, 0, 1);
    EXPECT_NEAR(corner.x, 1.0f, 1e-5f);
    EXPECT_NEAR(corner.y, 1.0f, 1e-5f);
}

// One row of the fill table. What `origin` means depends on the method: 0 and 1 are left and right
// for a horizontal fill, 1 is the top for a vertical one, and 0 and 2 are bottom and top for a
// radial one.
struct FillCase {
    const char* what;
    engine::Image::Type type;
    engine::Image::FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    Rect drawn; // pixels; empty when nothing is drawn
    float uvRight;
};

class FillTest : public RenderTest, public ::testing::WithParamInterface<FillCase> {};
// GoogleTest finds this by argument-dependent lookup and prints the row's name for a parameter
// instead of its raw bytes.
void PrintTo(const FillCase& c, std::ostream* os) {
    *os << c.what;
}

TEST_P(FillTest, FillShowsThePartOfTheRectangle) {
    const FillCase& c = GetParam();
    // 400 x 200 in the middle of the screen: x 340..740, y 860..1060.
    engine::Image* img = MakeImage("Bar", canvas->transform(), {0, 0}, {400, 200});
    img->type = c.type;
    img->fillMethod = c.method;
    img->fillOrigin = c.origin;
    img->fillClockwise = c.clockwise;
    img->fillAmount = c.amount;
    Frame();
    // A zero width marks a row that must draw nothing; it returns here because there are no
    // vertices to measure.
    if (c.drawn.width == 0.0f) {
        EXPECT_TRUE(list.Vertices().empty());
        return;
    }
    ExpectRect(Bounds(), c.drawn, c.what);
    // The largest u tells cropping from squeezing. A quarter from the left is 100 of 400 pixels
    // and must stop at u = 0.25; a squeezed picture would still reach 1.
    float uvMax = 0.0f;
    for (const auto& v : list.Vertices())
        uvMax = std::max(uvMax, v.uv.x);
    EXPECT_NEAR(uvMax, c.uvRight, 1e-4f) << "the picture is revealed, not squeezed";
}

using T = engine::Image::Type;
using M = engine::Image::FillMethod;
// A quarter from the right starts at 740 - 100 = 640. Clockwise from the bottom the sweep goes up
// the left side first, so half a turn covers x 340..540, and anticlockwise it covers 540..740.
// Clockwise from the top, a quarter turn is the upper right part. The "simple" row shows that
// fillAmount is ignored outside Filled, and the last row that an amount of 3 counts as 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, FillTest,
    ::testing::Values(
        FillCase{"simple", T::Simple, M::Horizontal, 0, true, 0.25f, {340, 860, 400, 200}, 1.0f},
        FillCase{
            "quarter from the left", T::Filled, M::Horizontal, 0, true, 0.25f, {340, 860, 100, 200}, 0.25f},
        FillCase{
            "quarter from the right", T::Filled, M::Horizontal, 1, true, 0.25f, {640, 860, 100, 200}, 1.0f},
        FillCase{"half from the top", T::Filled, M::Vertical, 1, true, 0.5f, {340, 960, 400, 100}, 1.0f},
        FillCase{"radial half clockwise from the bottom",
                 T::Filled,
                 M::Radial360,
                 0,
                 true,
                 0.5f,
                 {340, 860, 200, 200},
                 0.5f},
        FillCase{"radial half anticlockwise from the bottom",
                 T::Filled,
                 M::Radial360,
                 0,
                 false,
                 0.5f,
                 {540, 860, 200, 200},
                 1.0f},
        FillCase{"radial quarter clockwise from the top",
                 T::Filled,
                 M::Radial360,
                 2,
                 true,
                 0.25f,
                 {540, 960, 200, 100},
                 1.0f},
        FillCase{"empty", T::Filled, M::Horizontal, 0, true, 0.0f, {0, 0, 0, 0}, 0.0f},
        FillCase{"over-full is full", T::Filled, M::Vertical, 0, true, 3.0f, {340, 860, 400, 200}, 1.0f}));

class SpriteTest : public RenderTest {
protected:
    // Pointing the content root at the test's data folder lets sprite names resolve to the files
    // written here; the names used later leave out the .png ending.
    SpriteTest() {
        engine::Resources::SetContentRoot(dataDir().string());
        std::filesystem::create_directories(dataDir() / "Sprites");
        engine::gfx::Image(4, 2, engine::gfx::Color32{255, 0, 0, 255})
            .SavePng((dataDir() / "Sprites/Wide.png").string());
        // The file exists, so its name can be assigned, but it cannot be decoded; this separates a
        // broken picture from a missing one.
        testing_support::WriteFile(dataDir(), "Sprites/Broken.png", "not a picture");
    }
};

TEST_F(SpriteTest, SpritesLoadOnceIntoTheDeviceAndKeepTheirAspect) {
    engine::Image* img = MakeImage("Picture", canvas->transform(), {0, 0}, {400, 400});
    img->SetSprite("Sprites/Wide");
    img->preserveAspect = true;
    Frame();
    Frame();
    EXPECT_EQ(device.TexturesLoaded(), 1u) << "loaded on first use, then reused";
    ASSERT_EQ(ui.textures().size(), 1u);
    const auto& entry = ui.textures().Get("Sprites/Wide");
    EXPECT_EQ(entry.width, 4);
    EXPECT_EQ(entry.height, 2);
    EXPECT_EQ(list.Commands().back().texture, engine::gfx::TextureRef::Texture(entry.id));
    // Width is the limiting side: 400 wide at 2:1 is 200 high, centred in the square, so y is 960
    // - 100 = 860.
    ExpectRect(Bounds(), {340, 860, 400, 200}, "a 2:1 picture in a square");
}

TEST_F(SpriteTest, MissingAndBrokenPictures) {
    engine::Image* img = MakeImage("Picture", canvas->transform(), {0, 0}, {400, 400});
    // A missing file is refused at assignment and the sprite stays empty, while a broken one is
    // accepted and only noticed when drawn.
    EXPECT_THROW(img->SetSprite("Sprites/Nowhere"), engine::ContentError);
    EXPECT_TRUE(img->sprite.empty());
    img->SetSprite("Sprites/Broken");
    Frame();
    // The second frame shows that the failure is remembered: a new attempt to load would log the
    // name again.
    Frame();
    EXPECT_EQ(list.Commands().back().texture, engine::gfx::TextureRef::White())
        << "drawn as a plain rectangle";
    EXPECT_EQ(
        std::count_if(LogLines().begin(), LogLines().end(),
                      [](const std::string& l) { return l.find("Sprites/Broken") != std::string::npos; }),
        1)
        << "logged once";

    const std::string scene = R"({"objects": [{"name": "Icon", "components": [
        {"type": "Image", "sprite": "Sprites/Nowhere"}]}]})";
    // The same missing sprite set from a scene must give an error naming both the scene file,
    // formed from "Icons", and the field.
    try {
        LoadSceneJson(nlohmann::json::parse(scene), "Icons");
        FAIL() << "expected a content error";
    } catch (const engine::ContentError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("Icons.scene.json"), std::string::npos) << what;
        EXPECT_NE(what.find("'sprite'"), std::string::npos) << what;
    }
}

TEST_F(RenderTest, BadFieldValuesAreLoadErrors) {
    struct Case {
        const char* component;
        const char* field;
    };
    const Case cases[] = {
        {R"({"type": "Image", "imageType": 1, "fillMethod": 0, "fillOrigin": 3})", "fillOrigin"},
        {R"({"type": "Image", "fillMethod": 7})", "fillMethod"},
        {R"({"type": "Text", "fontSize": 0})", "fontSize"},
        {R"({"type": "Text", "alignment": 9})", "alignment"},
        {R"({"type": "CanvasScaler", "matchWidthOrHeight": 2})", "matchWidthOrHeight"},
        {R"({"type": "Canvas", "renderMode": 2})", "renderMode"},
        {R"({"type": "RectTransform", "pivot": [0.5]})", "pivot"},
    };
    for (const Case& c : cases) {
        // The row's component is wrapped in the smallest scene that can hold it, so the bad field
        // is the only thing to object to.
        const std::string scene =
            std::string(R"({"objects": [{"name": "Thing", "components": [)") + c.component + "]}]}";
        try {
            LoadSceneJson(nlohmann::json::parse(scene), "Fields");
            // ADD_FAILURE records the failure and lets the loop go on, so one accepted value does
            // not hide the rows after it.
            ADD_FAILURE() << "no error for " << c.component;
        } catch (const engine::ContentError& e) {
            // The name is searched with single quotes around it, so the same word elsewhere in the
            // message does not count.
            EXPECT_NE(std::string(e.what()).find(std::string("'") + c.field + "'"), std::string::npos)
                << e.what();
        }
    }
}

TEST_F(RenderTest, TextIsDrawnInsideItsRectangleAtTheCanvasScale) {
    if (!std::filesystem::exists(engine::gfx::Font::DefaultPath())) GTEST_SKIP() << "no font on this machine";
    engine::GameObject* go = MakeElement("Label", canvas->transform(), {0, 0}, {600, 200});
    auto* text = go->AddComponent<engine::Text>();
    text->text = "Hi you";
    text->fontSize = 60;
    text->alignment = engine::TextAnchor::MiddleCenter;
    for (glm::ivec2 screen : {glm::ivec2{1080, 1920}, glm::ivec2{540, 960}}) {
        // Screen is set along with the argument to Frame() so that code reading either one sees
        // the same size.
        engine::Screen::width = screen.x;
        engine::Screen::height = screen.y;
        Frame(screen);
        // "Hi you" has six characters, but the space makes no quad: 5 x 4 = 20 vertices.
        EXPECT_EQ(list.Vertices().size(), 5u * 4u) << "one quad per visible character";
        const Rect box = go->GetComponent<engine::RectTransform>()->GetScreenRect(glm::vec2(screen));
        const Rect b = Bounds();
        EXPECT_GE(b.x, box.x);
        EXPECT_LE(b.Right(), box.Right());
        EXPECT_GE(b.y, box.y);
        EXPECT_LE(b.Top(), box.Top());
        // Centred on the label's centre, within a few pixels of glyph side bearings.
        EXPECT_NEAR(b.x + b.width / 2, box.x + box.width / 2, 0.05f * box.width);
        // The vertical tolerance is wider, 50 pixels against 30 at full scale, because the bounds
        // follow the letters' actual ink, such as the tail of the y.
        EXPECT_NEAR(b.y + b.height / 2, box.y + box.height / 2, 0.25f * box.height);
    }
    EXPECT_EQ(list.Commands().back().texture, engine::gfx::TextureRef::Texture(ui.font()->Texture()));
}

} // namespace
