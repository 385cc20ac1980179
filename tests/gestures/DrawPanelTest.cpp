// The shipped draw panel on phone screens: every control inside the screen and pressable, the draw
// area where it is shown, labels that fit, and the pictures of what to draw.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "GestureFixture.h"
#include "gestures/DrawPanelFeedback.h"
#include "gestures/GestureAnswer.h"
#include "gestures/GestureJudge.h"
#include "gestures/GestureManager.h"
#include "gestures/GestureSymbolImage.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Runtime.h"
#include "platform/core/Screen.h"
#include "platform/graphics/model/Font.h"
#include "platform/graphics/scene/Camera.h"
#include "platform/graphics/scene/LineRenderer.h"
#include "platform/input/model/Input.h"
#include "platform/input/model/ScriptedInput.h"
#include "platform/serialize/JsonReader.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace gestures_test {
namespace {

class DrawPanelTest : public GestureFixture {
protected:
    // The content root is a path fixed at build time; it is set in the constructor, before a test
    // loads an asset.
    DrawPanelTest() { engine::Resources::SetContentRoot(QUILL_CONTENT_DIR); }

    void LoadTestScene(int width, int height) {
        engine::Screen::width = width;
        engine::Screen::height = height;
        auto scene = engine::ReadJsonIfExists("Scenes/GestureTest.scene.json");
        ASSERT_TRUE(scene);
        LoadSceneJson(*scene, "GestureTest");
        Step();
        manager = GestureManager::Instance();
        ASSERT_TRUE(manager);
        handler = manager->InputHandler();
        handler->OnRecognizedEvent.Add([this](GestureResult r) { results.push_back(r); });
    }
    engine::GameObject* Object(const std::string& name) {
        engine::GameObject* go = rt().Find(name);
        EXPECT_TRUE(go) << name;
        return go;
    }
    engine::gfx::Rect ScreenRect(const std::string& name) {
        engine::GameObject* go = Object(name);
        return go ? go->GetComponent<engine::RectTransform>()->GetScreenRect() : engine::gfx::Rect{};
    }
    // Plays a template's script fitted into the middle of the draw area (60 % of its shorter side).
    void DrawTemplate(const std::string& name) {
        DrawScript(engine::Resources::FullPath("GestureSet/" + name + ".input"), 0.6f, true);
    }
    // Plays a script moved to the middle of the draw area: scaled to `share` of its shorter side, or
    // with `fit` false kept at its own size unless it would not fit.
    void DrawScript(const std::string& path, float share, bool fit) {
        auto original = engine::ScriptedInput::FromFile(path);
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (const auto& e : original->events())
            if (e.pointer.kind != engine::PointerEvent::Kind::Up) {
                lo = glm::min(lo, glm::vec2(e.pointer.x, e.pointer.y));
                hi = glm::max(hi, glm::vec2(e.pointer.x, e.pointer.y));
            }
        const engine::Rect area = handler->DrawArea();
        const float room = share * std::min(area.width, area.height) / std::max(hi.x - lo.x, hi.y - lo.y);
        const float scale = fit ? room : std::min(room, 1.0f);
        const glm::vec2 centre(area.x + area.width / 2, area.y + area.height / 2);
        auto placed = std::make_shared<engine::ScriptedInput>();
        for (auto e : original->events()) {
            e.frame += rt().frameCount();
            const glm::vec2 p = centre + (glm::vec2(e.pointer.x, e.pointer.y) - (lo + hi) * 0.5f) * scale;
            e.pointer.x = p.x;
            e.pointer.y = p.y;
            placed->Add(e);
        }
        engine::Input::AddSource(placed);
        ASSERT_TRUE(StepUntil([&] { return placed->Finished(); }, 900));
        Step();
    }
    void TapCentre(const std::string& name) {
        const engine::gfx::Rect r = ScreenRect(name);
        Tap({r.x + r.width / 2, r.y + r.height / 2});
    }

    GestureManager* manager = nullptr;
    GestureInputHandler* handler = nullptr;
    std::vector<GestureResult> results;
};

bool Inside(const engine::gfx::Rect& r, glm::vec2 screen) {
    return r.x >= 0.0f && r.y >= 0.0f && r.x + r.width <= screen.x + 0.01f &&
           r.y + r.height <= screen.y + 0.01f && r.width > 0.0f && r.height > 0.0f;
}
bool Overlap(const engine::gfx::Rect& a, const engine::gfx::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

class DrawPanelOnPhone : public DrawPanelTest, public testing::WithParamInterface<glm::ivec2> {};

TEST_P(DrawPanelOnPhone, EveryControlIsOnScreenAndWorks) {
    const engine::gfx::Font font = engine::gfx::Font::Load();
    {
        const glm::ivec2 size = GetParam();
        const glm::vec2 screen(size);
        LoadTestScene(size.x, size.y);
        // The longest labels of the level.
        manager->BeginDrawing(engine::Resources::Load<GestureDataSO>("GestureSet/Scenario_1D"), false);
        ASSERT_TRUE(StepUntil([&] { return handler->canInput; }, 60));

        for (const char* name : {"SubmitButton", "ClearButton", "DrawArea", "InstructionStrip",
                                 "ChoiceOneSymbol", "ChoiceOneText", "ChoiceTwoSymbol", "ChoiceTwoText"})
            EXPECT_TRUE(Inside(ScreenRect(name), screen)) << name;
        // A button a finger can hit: at least 7 mm high on a 400 dpi phone.
        for (const char* name : {"SubmitButton", "ClearButton"}) {
            EXPECT_GE(ScreenRect(name).height, 0.016f * screen.y) << name;
            EXPECT_GE(ScreenRect(name).width, 0.3f * screen.x) << name;
        }
        // Presses count where the area is shown, and the area leaves the controls free.
        const engine::gfx::Rect area = ScreenRect("DrawArea");
        const engine::Rect hit = handler->DrawArea();
        EXPECT_NEAR(hit.x, area.x, 1.0f);
        EXPECT_NEAR(hit.y, area.y, 1.0f);
        EXPECT_NEAR(hit.width, area.width, 1.0f);
        EXPECT_NEAR(hit.height, area.height, 1.0f);
        EXPECT_GE(area.height, 0.5f * screen.y) << "room to draw";
        for (const char* name : {"SubmitButton", "ClearButton", "InstructionStrip"})
            EXPECT_FALSE(Overlap(area, ScreenRect(name))) << name;
        // Labels fit their boxes (canvas units) on one line.
        for (const char* name : {"ChoiceOneText", "ChoiceTwoText"}) {
            const engine::Text* text = Object(name)->GetComponent<engine::Text>();
            const engine::gfx::Rect box = Object(name)->GetComponent<engine::RectTransform>()->rect();
            engine::gfx::TextStyle style;
            style.size = static_cast<float>(text->fontSize);
            style.wrap = false;
            const auto m = font.Measure(text->text, style, box.width);
            EXPECT_LE(m.width, box.width) << name << " \"" << text->text << "\"";
            EXPECT_EQ(m.lines, 1) << name;
        }

        // Clear erases a drawing; Done submits the next one.
        DrawTemplate("Flower");
        ASSERT_FALSE(handler->Points().empty());
        TapCentre("ClearButton");
        EXPECT_TRUE(handler->Points().empty());
        EXPECT_TRUE(results.empty());
        DrawTemplate("Underwear");
        TapCentre("SubmitButton");
        ASSERT_EQ(results.size(), 1u) << (LogLines().empty() ? "" : LogLines().back());
        EXPECT_EQ(results[0].GestureClass, "Underwear");
        EXPECT_EQ(results[0].Index, 1);

        // The face instruction: a wrapped line beside its picture, inside the screen.
        manager->StopDrawing();
        ASSERT_TRUE(StepUntil([&] { return !manager->IsDrawing(); }, 120));
        manager->BeginDrawing(engine::Resources::Load<GestureDataSO>("GestureSet/Scenario_1F"), true);
        ASSERT_TRUE(StepUntil([&] { return handler->canInput; }, 60));
        for (const char* name : {"OptionSymbol", "OptionText"})
            EXPECT_TRUE(Inside(ScreenRect(name), screen)) << name;
        for (int part = 0; part < 3; ++part) {
            manager->ToggleFaceOption(part);
            const engine::Text* text = Object("OptionText")->GetComponent<engine::Text>();
            const engine::gfx::Rect box = Object("OptionText")->GetComponent<engine::RectTransform>()->rect();
            engine::gfx::TextStyle style;
            style.size = static_cast<float>(text->fontSize);
            const auto m = font.Measure(text->text, style, box.width);
            EXPECT_LE(m.height, box.height) << text->text;
            EXPECT_LE(m.width, box.width) << text->text;
        }
        manager->StopDrawing();
        ASSERT_TRUE(StepUntil([&] { return !manager->IsDrawing(); }, 120));
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, DrawPanelOnPhone,
                         testing::Values(glm::ivec2(720, 1280), glm::ivec2(1080, 1920),
                                         glm::ivec2(1080, 2400), glm::ivec2(1440, 3200)),
                         [](const testing::TestParamInfo<glm::ivec2>& i) {
                             return std::to_string(i.param.x) + "x" + std::to_string(i.param.y);
                         });

// Made-up sloppy drawings of every symbol of the level (sizes, slants, wobble, stroke order and
// direction, speed), played through the panel as a finger would and submitted with its button.
TEST_F(DrawPanelTest, SloppyDrawingsOfEverySymbolAreAcceptedAsTheirChoice) {
    const std::filesystem::path out =
        std::filesystem::temp_directory_path() / ("draw-panel-" + std::to_string(::getpid()));
    LoadTestScene(1080, 1920);
    int drawings = 0;
    for (const char* name :
         {"Scenario_1A", "Scenario_1B", "Scenario_1C", "Scenario_1D", "Scenario_1E", "Scenario_1F"}) {
        auto set = engine::Resources::Load<GestureDataSO>(std::string("GestureSet/") + name);
        ASSERT_TRUE(set) << name;
        // The symbols; the other entries are shapes the set refuses.
        std::vector<GestureData> symbols;
        for (const GestureData& entry : set->GesturesData())
            if (GestureJudge::StartsAChoice(entry.Index())) symbols.push_back(entry);
        const bool face = symbols.size() == 3;
        for (const GestureData& entry : symbols) {
            const std::string symbol = entry.GestureName();
            const std::string command =
                std::string("'") + GESTURE_TOOL_PATH + "' vary '" +
                engine::Resources::FullPath(entry.GestureTextAsset()->name + ".input") + "' '" +
                (out / symbol).string() + "' --count 3 --seed 7 >/dev/null";
            ASSERT_EQ(std::system(command.c_str()), 0) << command;
            manager->BeginDrawing(set, face);
            ASSERT_TRUE(StepUntil([&] { return handler->canInput; }, 60));
            for (int k = 1; k <= 3; ++k) {
                SCOPED_TRACE(testing::Message() << name << " " << symbol << " drawing " << k);
                results.clear();
                DrawScript((out / symbol / (symbol + "~0" + std::to_string(k) + ".input")).string(), 0.9f,
                           false);
                TapCentre("SubmitButton");
                ASSERT_EQ(results.size(), 1u) << LogLines().back();
                EXPECT_EQ(results[0].GestureClass, symbol);
                EXPECT_EQ(results[0].Index, entry.Index());
                ++drawings;
            }
            manager->StopDrawing();
            ASSERT_TRUE(StepUntil([&] { return !manager->IsDrawing(); }, 120));
        }
    }
    std::filesystem::remove_all(out);
    EXPECT_EQ(drawings, 39);
}

TEST_F(DrawPanelTest, ThePanelShowsThePictureOfEachChoiceAndOfTheFacePartAskedFor) {
    LoadTestScene(1080, 1920);
    manager->BeginDrawing(engine::Resources::Load<GestureDataSO>("GestureSet/Scenario_1C"), false);
    // Read without a step in between: BeginDrawing fills in text and pictures at once.
    EXPECT_EQ(manager->choiceOneText->text, "Hammer");
    EXPECT_EQ(manager->choiceOneSymbol->SymbolName(), "Hammer");
    EXPECT_EQ(manager->choiceTwoSymbol->SymbolName(), "Rope");
    EXPECT_EQ(manager->choiceOneSymbol->Strokes().size(), 2u) << "the head and the handle";
    manager->StopDrawing();
    ASSERT_TRUE(StepUntil([&] { return !manager->IsDrawing(); }, 120));
    EXPECT_TRUE(manager->choiceOneSymbol->Strokes().empty());
    EXPECT_TRUE(manager->choiceTwoSymbol->Strokes().empty());

    manager->BeginDrawing(engine::Resources::Load<GestureDataSO>("GestureSet/Scenario_1G"), true);
    // A face drawing opens on part 0, before ToggleFaceOption is called.
    EXPECT_EQ(manager->facelessPartSymbol->SymbolName(), "Eyes");
    manager->ToggleFaceOption(1);
    EXPECT_EQ(manager->facelessPartSymbol->SymbolName(), "Eyebrows");
    manager->ToggleFaceOption(2);
    EXPECT_EQ(manager->facelessPartSymbol->SymbolName(), "Mouth");
    // A face set without the part asked for shows the instruction alone.
    manager->StopDrawing();
    ASSERT_TRUE(StepUntil([&] { return !manager->IsDrawing(); }, 120));
    manager->BeginDrawing(engine::Resources::Load<GestureDataSO>("GestureSet/Scenario_1A"), true);
    EXPECT_TRUE(manager->facelessPartSymbol->Strokes().empty());
}

TEST_F(DrawPanelTest, HiddenInstructionsShowNoPictures) {
    engine::Screen::width = 1080;
    engine::Screen::height = 1920;
    auto panel = engine::ReadJsonIfExists("Prefabs/DrawPanel.prefab.json");
    ASSERT_TRUE(panel);
    nlohmann::json scene = *panel;
    bool patched = false;
    for (auto& c : scene["objects"][0]["components"])
        if (c["type"] == "GestureManager") {
            c["hideInstructions"] = true;
            patched = true;
        }
    ASSERT_TRUE(patched);
    scene["objects"].push_back({{"name", "Marker"}, {"components", {{{"type", "GestureMarker"}}}}});
    LoadSceneJson(scene);
    Step();
    manager = GestureManager::Instance();
    ASSERT_TRUE(manager);
    manager->BeginDrawing(engine::Resources::Load<GestureDataSO>("GestureSet/Scenario_1B"), false);
    manager->ToggleFaceOption(0);
    EXPECT_TRUE(manager->choiceOneSymbol->Strokes().empty());
    EXPECT_TRUE(manager->choiceTwoSymbol->Strokes().empty());
    EXPECT_TRUE(manager->facelessPartSymbol->Strokes().empty());
    EXPECT_FALSE(manager->normalInstructionPanel->activeSelf());
}

TEST_F(DrawPanelTest, APictureIsTheTemplateUprightAndFittedIntoItsBox) {
    LoadTestScene(1080, 1920);
    GestureSymbolImage* image = manager->choiceOneSymbol.Get();
    ASSERT_TRUE(image);
    // The lightning bolt starts at its top right and ends at its bottom left.
    image->SetTemplate(engine::Resources::Load<engine::TextAsset>("GestureSet/Lightning"));
    const engine::gfx::Rect box{10, 20, 200, 100};
    const auto strokes = image->StrokesIn(box);
    ASSERT_EQ(strokes.size(), 1u);
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (const glm::vec2& p : strokes[0]) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // The picture keeps a margin of one line width on each side of the box. In a box 100 high the
    // strokes span 100 - 2 * lineWidth.
    const float inset = image->lineWidth;
    EXPECT_GE(lo.x, box.x + inset - 0.01f);
    EXPECT_GE(lo.y, box.y + inset - 0.01f);
    EXPECT_LE(hi.x, box.x + box.width - inset + 0.01f);
    EXPECT_LE(hi.y, box.y + box.height - inset + 0.01f);
    EXPECT_NEAR(hi.y - lo.y, box.height - 2 * inset, 0.01f) << "the taller side fills the box";
    EXPECT_NEAR((lo.x + hi.x) / 2, box.x + box.width / 2, 0.01f) << "centred";
    // y grows upwards here, so a larger y at the first point means the stroke starts at the top.
    EXPECT_GT(strokes[0].front().y, strokes[0].back().y) << "upright: it begins at the top";
    EXPECT_GT(strokes[0].front().x, strokes[0].back().x);

    image->SetTemplate(nullptr);
    EXPECT_TRUE(image->StrokesIn(box).empty());
    auto broken = std::make_shared<engine::TextAsset>();
    broken->name = "GestureSet/Broken";
    broken->text = "<Gesture Name=\"x\"><Point X=\"1\"/></Gesture>";
    // The point has no Y. After the error the image holds no strokes, not a half-read template.
    EXPECT_THROW(image->SetTemplate(broken), engine::ContentError);
    EXPECT_TRUE(image->Strokes().empty());
}

// How a symbol is drawn, shown by its picture: stroke by stroke in the template's order, from each
// start dot, as far along the symbol's whole length as the trace has come; a trace runs its passes on
// game time and ends with the whole symbol.
TEST_F(DrawPanelTest, APictureTracesItselfStrokeByStrokeFromItsStartDot) {
    LoadTestScene(1080, 1920);
    GestureSymbolImage* image = manager->choiceOneSymbol.Get();
    image->SetTemplate(engine::Resources::Load<engine::TextAsset>("GestureSet/Hammer"));
    const auto& all = image->Strokes();
    ASSERT_EQ(all.size(), 2u);
    auto length = [](const std::vector<std::vector<glm::vec2>>& strokes) {
        float n = 0;
        for (const auto& st : strokes)
            for (size_t i = 1; i < st.size(); ++i)
                n += glm::distance(st[i - 1], st[i]);
        return n;
    };
    const float total = length(all);
    const float firstStroke = length({all[0]});
    const struct {
        float progress;
        size_t strokes; // begun so far
    } cases[] = {{0.0f, 1}, {0.25f, 1}, {firstStroke / total + 0.01f, 2}, {0.9f, 2}, {1.0f, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.progress);
        const auto traced = image->TracedStrokes(c.progress);
        ASSERT_EQ(traced.size(), c.strokes);
        for (size_t k = 0; k < traced.size(); ++k)
            EXPECT_EQ(traced[k].front(), all[k].front()) << "from the start dot of stroke " << k;
        EXPECT_NEAR(length(traced), c.progress * total, total * 1e-4f);
    }
    EXPECT_EQ(image->TracedStrokes(1.0f), all);

    // Two passes of half a second: the pen goes round twice, then the picture is whole again.
    EXPECT_EQ(image->TraceProgress(), 1.0f);
    image->Trace(0.5f, 2);
    EXPECT_TRUE(image->IsTracing());
    Step(12);
    const float early = image->TraceProgress();
    EXPECT_GT(early, 0.2f);
    EXPECT_LT(early, 0.8f);
    Step(24); // into the second pass
    EXPECT_TRUE(image->IsTracing());
    EXPECT_LT(image->TraceProgress(), early + 0.2f);
    Step(30);
    EXPECT_FALSE(image->IsTracing());
    EXPECT_EQ(image->TraceProgress(), 1.0f);
}

TEST_F(DrawPanelTest, AScaledCanvasTakesPressesWhereItsDrawAreaIsShown) {
    // Half the reference width: one canvas unit is half a pixel.
    engine::Screen::width = 540;
    engine::Screen::height = 960;
    LoadSceneJson(nlohmann::json::parse(R"({"objects": [
      {"name": "Canvas", "components": [{"type": "Canvas"},
         {"type": "CanvasScaler", "uiScaleMode": 1, "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0}],
       "children": [{"id": "area", "name": "DrawArea",
         "components": [{"type": "RectTransform", "anchoredPosition": [100, -200], "sizeDelta": [600, 400]}]}]},
      {"name": "Handler", "components": [{"type": "GestureInputHandler", "drawAreaTransform": {"ref": "area"}}]}]})"));
    Step();
    GestureInputHandler* h = rt().FindObjectOfType<GestureInputHandler>();
    ASSERT_TRUE(h);
    const engine::gfx::Rect shown =
        rt().Find("DrawArea")->GetComponent<engine::RectTransform>()->GetScreenRect();
    EXPECT_EQ(h->DrawArea(), (engine::Rect{170.0f, 280.0f, 300.0f, 200.0f}));
    EXPECT_EQ(h->DrawArea().x, shown.x);
    EXPECT_EQ(h->DrawArea().y, shown.y);
    EXPECT_EQ(h->DrawArea().width, shown.width);
    EXPECT_EQ(h->DrawArea().height, shown.height);
}

// The area that takes ink is the area shown after every resize and rotation, on the shipped panel; the
// drawing so far moves with the panel (the same place on it, in canvas units), its lines with it, and a
// stroke near a corner of the new area is drawn where it is pressed.
TEST_F(DrawPanelTest, TheAreaThatTakesInkFollowsEveryResizeAndTheDrawingMovesWithIt) {
    LoadTestScene(1080, 1920);
    manager->BeginDrawing(engine::Resources::Load<GestureDataSO>("GestureSet/Scenario_1A"), false);
    ASSERT_TRUE(StepUntil([&] { return handler->canInput; }, 60));
    auto centreOf = [](const engine::Rect& r) { return glm::vec2(r.x + r.width / 2, r.y + r.height / 2); };
    // One stroke left of the middle, in canvas units from the area's centre.
    const glm::vec2 fromCentre(-100, 60);
    const glm::vec2 start = centreOf(handler->DrawArea()) + fromCentre * handler->AreaScale();
    DrawStrokes({{start, start + glm::vec2(60, 0), start + glm::vec2(120, 0)}});
    ASSERT_EQ(handler->Points().size(), 3u);

    const glm::ivec2 sizes[] = {{720, 1280}, {1920, 1080}, {390, 844},
                                {844, 390},  {1440, 3200}, {1080, 1920}};
    size_t strokes = 1;
    for (const glm::ivec2 size : sizes) {
        SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
        engine::Screen::width = size.x;
        engine::Screen::height = size.y;
        Step();
        const engine::gfx::Rect shown = ScreenRect("DrawArea");
        const engine::Rect hit = handler->DrawArea();
        EXPECT_NEAR(hit.x, shown.x, 1.0f);
        EXPECT_NEAR(hit.y, shown.y, 1.0f);
        EXPECT_NEAR(hit.width, shown.width, 1.0f);
        EXPECT_NEAR(hit.height, shown.height, 1.0f);
        // Every point where the panel now shows it, and every line vertex on screen over its point.
        const engine::Camera* camera = engine::Camera::main();
        std::vector<int> vertex(handler->LineRenderers().size(), 0);
        for (const auto& p : handler->Points()) {
            const glm::vec2 q(p.x, -p.y);
            EXPECT_TRUE(handler->IsInsideDrawArea(q)) << q.x << ", " << q.y;
            const glm::vec3 v = handler->LineRenderers()[p.strokeId]->GetPosition(vertex[p.strokeId]++);
            const glm::vec3 onScreen = camera->WorldToScreenPoint(v);
            EXPECT_NEAR(onScreen.x, q.x, 0.5f);
            EXPECT_NEAR(onScreen.y, q.y, 0.5f);
        }
        for (size_t k = 0; k < vertex.size(); ++k)
            EXPECT_EQ(vertex[k], handler->LineRenderers()[k]->positionCount()) << "line " << k;
        // The same place on the panel, while it fits (a short landscape area makes the drawing smaller and
        // moves it inside instead, as the checks above see).
        const glm::vec2 first(handler->Points()[0].x, -handler->Points()[0].y);
        if (strokes == 1) {
            const glm::vec2 now = (first - centreOf(hit)) / handler->AreaScale();
            EXPECT_NEAR(now.x, fromCentre.x, 0.5f);
            EXPECT_NEAR(now.y, fromCentre.y, 0.5f);
        }
        // A new stroke close to the area's top right corner, which the area of the last size may not
        // have covered.
        const glm::vec2 corner(hit.x + hit.width - 12, hit.y + hit.height - 12);
        DrawStrokes({{corner, corner - glm::vec2(30, 30)}});
        ++strokes;
        ASSERT_EQ(handler->LineRenderers().size(), strokes);
        EXPECT_EQ(handler->Points()[handler->Points().size() - 2],
                  (engine::recognizer::Point{corner.x, -corner.y, static_cast<int>(strokes) - 1}));
    }
    TapCentre("SubmitButton");
    EXPECT_NE(handler->Message().find("// lines count " + std::to_string(strokes)), std::string::npos)
        << handler->Message();
}

// Every submission that is not taken is answered on the panel: the "no" sound, the ink turning red and
// fading rather than vanishing, a shake of the instruction strip, a line saying what is asked, and from the
// second miss in a row (or at once for Done with nothing drawn) the pictures tracing how each is drawn.
// An accepted drawing lights its picture and dims the other while the panel closes, in the frames it
// always took.
class DrawPanelAnswers : public DrawPanelTest {
protected:
    void SetUp() override {
        engine::audio::InstallAudio(rt(), nullptr); // silent, but every sound is made and played
        LoadTestScene(1080, 1920);
        feedback = manager->feedback.Get();
        ASSERT_TRUE(feedback);
        handler->OnAnsweredEvent.Add([this](GestureAnswer a) { answers.push_back(a); });
        strip = feedback->shaken.Get();
        ASSERT_TRUE(strip);
    }
    void Open(const std::string& set) {
        if (manager->IsDrawing()) {
            manager->StopDrawing();
            ASSERT_TRUE(StepUntil([&] { return !manager->IsDrawing(); }, 120));
        }
        manager->BeginDrawing(engine::Resources::Load<GestureDataSO>("GestureSet/" + set), false);
        ASSERT_TRUE(StepUntil([&] { return handler->canInput; }, 60));
    }
    glm::vec2 AreaCentre() const {
        const engine::Rect a = handler->DrawArea();
        return {a.x + a.width / 2, a.y + a.height / 2};
    }
    DrawPanelFeedback* feedback = nullptr;
    engine::RectTransform* strip = nullptr;
    std::vector<GestureAnswer> answers;
};

TEST_F(DrawPanelAnswers, EveryMissIsAnsweredAndTheSecondShowsHowToDraw) {
    const Strokes zigzag = Placed(ZigzagShape(), 1.0f, {540, 900});
    const Strokes vee = Placed(VeeShape(), 1.0f, {540, 900});
    const struct {
        const char* what;
        const char* set;
        Strokes drawing; // empty: Done with nothing drawn
        GestureAnswer::Kind kind;
        bool traces;
        const char* hint;
    } steps[] = {
        {"a zigzag", "Scenario_1A", zigzag, GestureAnswer::Kind::NotUnderstood, false,
         "Draw the tape or the cash"},
        {"a zigzag again", nullptr, zigzag, GestureAnswer::Kind::NotUnderstood, true,
         "Draw the tape or the cash"},
        {"nothing, in a new phase",
         "Scenario_1C",
         {},
         GestureAnswer::Kind::Nothing,
         true,
         "Draw the hammer or the rope"},
        {"a V, in a new phase", "Scenario_1B", vee, GestureAnswer::Kind::NotUnderstood, false,
         "Draw the leash or the meat"},
        {"then nothing", nullptr, {}, GestureAnswer::Kind::Nothing, true, "Draw the leash or the meat"},
    };
    const glm::vec2 stripRest = strip->anchoredPosition;
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        if (s.set) Open(s.set);
        answers.clear();
        DrawStrokes(s.drawing);
        const std::vector<engine::Ref<engine::LineRenderer>> ink = handler->LineRenderers();
        ASSERT_EQ(ink.size(), s.drawing.size());
        TapCentre("SubmitButton");

        EXPECT_TRUE(results.empty()) << "nothing is reported";
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0].kind, s.kind);
        EXPECT_TRUE(handler->Points().empty()) << "the next press begins a new drawing";
        EXPECT_EQ(feedback->LastSound(), "Rejected");
        EXPECT_TRUE(engine::audio::AudioSystem::Current()->IsPlaying({feedback->LastSoundVoice()}));
        EXPECT_EQ(feedback->Hint(), s.hint);
        EXPECT_EQ(manager->choiceOneSymbol->IsTracing(), s.traces);
        EXPECT_EQ(manager->choiceTwoSymbol->IsTracing(), s.traces);

        // The ink flashes red and fades out; it does not just vanish.
        Step(10);
        for (const auto& l : ink) {
            ASSERT_TRUE(l) << "still on screen";
            EXPECT_GT(l->startColor.r, 0.6f);
            EXPECT_GT(l->startColor.a, 0.5f);
        }
        bool shook = false;
        ASSERT_TRUE(StepUntil(
            [&] {
                shook = shook || strip->anchoredPosition != stripRest;
                return std::none_of(ink.begin(), ink.end(), [](const auto& l) { return bool(l); });
            },
            90));
        EXPECT_TRUE(shook) << "the instruction strip shook";
        Step(30);
        EXPECT_EQ(strip->anchoredPosition, stripRest) << "and came back";
        // The line says what is asked, in full view.
        EXPECT_EQ(Object("HintText")->GetComponent<engine::Text>()->text, s.hint);
        EXPECT_FLOAT_EQ(Object("Hint")->GetComponent<engine::CanvasGroup>()->alpha, 1.0f);
        EXPECT_TRUE(Inside(ScreenRect("Hint"), glm::vec2(1080, 1920)));
        const engine::Text* text = Object("HintText")->GetComponent<engine::Text>();
        const engine::gfx::Rect box = Object("HintText")->GetComponent<engine::RectTransform>()->rect();
        engine::gfx::TextStyle style;
        style.size = static_cast<float>(text->fontSize);
        const auto m = engine::gfx::Font::Load().Measure(text->text, style, box.width);
        EXPECT_EQ(m.lines, 1) << "the line fits its box";
        EXPECT_LE(m.height, box.height);
    }
}

TEST_F(DrawPanelAnswers, AnAcceptedDrawingLightsItsPictureWhileThePanelClosesInItsUsualFrames) {
    // As a scenario does: the accepted drawing stops the phase inside the recognition.
    handler->OnRecognizedEvent.Add([this](GestureResult) { manager->StopDrawing(); });
    auto framesToClose = [&](bool withFeedback) {
        Open("Scenario_1A");
        manager->feedback = withFeedback ? feedback : nullptr;
        DrawStrokes(Placed(ZigzagShape(), 1.0f, AreaCentre()));
        TapCentre("SubmitButton"); // a miss first: its hint and trace are put away by the answer
        DrawStrokes(Placed(ZigzagShape(), 1.0f, AreaCentre()));
        TapCentre("SubmitButton");
        DrawTemplate("Tape");
        const engine::Ref<engine::LineRenderer> tape = handler->LineRenderers().back();
        TapCentre("SubmitButton");
        int frames = 0;
        while (manager->IsDrawing() && frames < 120) {
            if (withFeedback && frames == 12) {
                // Half way through the fade: what was understood shows.
                EXPECT_EQ(manager->choiceOneSymbol->color, feedback->litColor);
                EXPECT_NEAR(manager->choiceOneSymbol->transform()->localScale().x, feedback->litScale, 1e-4f);
                EXPECT_NEAR(manager->choiceTwoSymbol->color.a,
                            manager->choiceTwoSymbol->RestColor().a * feedback->dimAlpha, 1e-4f);
                EXPECT_FALSE(manager->choiceOneSymbol->IsTracing());
                EXPECT_FALSE(manager->choiceTwoSymbol->IsTracing());
                EXPECT_FALSE(feedback->HintShown());
                EXPECT_EQ(feedback->LastSound(), "Accepted");
                EXPECT_TRUE(engine::audio::AudioSystem::Current()->IsPlaying({feedback->LastSoundVoice()}));
                EXPECT_TRUE(tape) << "the ink fades with the panel";
                if (tape) {
                    EXPECT_GT(tape->startColor.a, 0.0f);
                    EXPECT_LT(tape->startColor.a, 1.0f);
                }
            }
            Step();
            ++frames;
        }
        return frames;
    };
    const int withAnswer = framesToClose(true);
    results.clear();
    const int without = framesToClose(false);
    EXPECT_EQ(withAnswer, without);
    EXPECT_LE(withAnswer, 20) << "the panel's 0.3 s fade";
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].GestureClass, "Tape");
    // The next phase starts from rest.
    manager->feedback = feedback;
    Open("Scenario_1B");
    EXPECT_EQ(manager->choiceOneSymbol->color, manager->choiceOneSymbol->RestColor());
    EXPECT_EQ(manager->choiceOneSymbol->transform()->localScale(), glm::vec3(1.0f));
    EXPECT_EQ(manager->choiceTwoSymbol->color, manager->choiceTwoSymbol->RestColor());
    EXPECT_FALSE(feedback->HintShown());
}

// The pen's scratch plays while a finger draws, following its speed in reference pixels a second (the
// same on every screen), and stops when it lifts.
TEST_F(DrawPanelAnswers, ThePenFollowsTheFingersSpeed) {
    Open("Scenario_1A");
    const float scale = handler->AreaScale();
    const struct {
        float pixelsPerFrame; // screen pixels
    } speeds[] = {{0.0f}, {4.0f}, {12.0f}};
    const glm::vec2 c = AreaCentre();
    Press(c.x, c.y);
    Step();
    EXPECT_TRUE(feedback->PenPlaying());
    glm::vec2 at = c;
    for (const auto& sp : speeds) {
        SCOPED_TRACE(sp.pixelsPerFrame);
        for (int i = 0; i < 3; ++i) {
            at.x += sp.pixelsPerFrame;
            Move(at.x, at.y);
            Step();
        }
        EXPECT_NEAR(feedback->PenSpeed(), sp.pixelsPerFrame / scale * 60.0f, 0.5f);
    }
    Release();
    Step(2);
    EXPECT_FALSE(feedback->PenPlaying());
    // A finger held outside the area draws nothing, and the pen is still.
    Press(10, 10);
    Step(3);
    EXPECT_FALSE(feedback->PenPlaying());
    Release();
    Step();
}

} // namespace
} // namespace gestures_test
