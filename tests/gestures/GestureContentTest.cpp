// The game's own gesture content: the test scene with the draw panel and marker templates, the test
// gesture set and its templates, played through presses, the submit button and the recognition event.
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

#include "GestureFixture.h"
#include "gestures/GestureManager.h"
#include "gestures/GestureMarker.h"
#include "platform/core/Resources.h"
#include "platform/core/Runtime.h"
#include "platform/core/Screen.h"
#include "platform/input/model/Input.h"
#include "platform/input/model/ScriptedInput.h"
#include "platform/recognizer/TemplateReader.h"
#include "platform/serialize/JsonReader.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/MovedScript.h"

namespace gestures_test {
namespace {

// Reads the bytes unchanged in binary mode, so two files can be compared exactly. A file that
// cannot be opened gives an empty string rather than an error.
std::string Slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class GestureContentTest : public GestureFixture {
protected:
    // Points resource loading at the game's content for every test here. A test that needs other
    // content has to switch the root again in its own body before loading anything.
    GestureContentTest() { engine::Resources::SetContentRoot(QUILL_CONTENT_DIR); }

    std::filesystem::path ContentFile(const std::string& relative) const {
        return std::filesystem::path(QUILL_CONTENT_DIR) / relative;
    }
    // Fills manager and handler and subscribes results to the recognition event, so it comes first
    // in a test that uses these fields. It returns void because the ASSERT macros require that. A
    // failed ASSERT leaves only this helper.
    void LoadTestScene() {
        auto scene = engine::ReadJsonIfExists("Scenes/GestureTest.scene.json");
        ASSERT_TRUE(scene);
        LoadSceneJson(*scene, "GestureTest");
        Step();
        manager = GestureManager::Instance();
        ASSERT_TRUE(manager);
        handler = manager->InputHandler();
        ASSERT_TRUE(handler);
        handler->OnRecognizedEvent.Add([this](GestureResult r) { results.push_back(r); });
    }
    // Plays a template's input script scaled about its own centre and moved to `center`, starting next frame.
    void PlayScript(const std::string& file, float scale, glm::vec2 center) {
        const std::string path = ContentFile("GestureSet/" + file + ".input").string();
        auto original = engine::ScriptedInput::FromFile(path);
        // The script is moved in time by a frame count, so each event has to be timed by frame.
        for (const auto& e : original->events())
            ASSERT_TRUE(e.byFrame);
        auto moved = testing_support::MovedScript(*original, center, rt().frameCount(), scale);
        engine::Input::AddSource(moved);
        // The limit of 600 turns a script that never finishes into a failure instead of an endless
        // loop.
        ASSERT_TRUE(StepUntil([&] { return moved->Finished(); }, 600));
        Step();
    }
    // The screen centre of a button of the draw panel.
    void Click(const std::string& name) {
        engine::GameObject* button = rt().Find(name);
        ASSERT_TRUE(button) << name;
        // The tap goes to the middle of the rectangle: x 100 with width 200 gives 200. Taking it
        // from the live layout keeps the tests independent of where the panel puts its buttons.
        const auto r = button->GetComponent<engine::RectTransform>()->GetScreenRect();
        Tap({r.x + r.width / 2, r.y + r.height / 2});
    }

    GestureManager* manager = nullptr;
    GestureInputHandler* handler = nullptr;
    // Grows with each recognition event and is not emptied by the helpers, so a test that submits
    // more than once clears it in between.
    std::vector<GestureResult> results;
};

TEST_F(GestureContentTest, EachTemplateDrawnScaledAndMovedIsAcceptedThroughTheWholePath) {
    LoadTestScene();
    auto set = engine::Resources::Load<GestureDataSO>("GestureSet/Test");
    ASSERT_TRUE(set);
    manager->BeginDrawing(set, false);
    EXPECT_EQ(manager->choiceOneText->text, "Check");
    EXPECT_EQ(manager->choiceTwoText->text, "Cross");
    // Drawing is not assumed to be possible right after BeginDrawing. A script played before
    // canInput turns true could lose its first points.
    ASSERT_TRUE(StepUntil([&] { return handler->canInput; }, 60));
    GestureMarker* marker = rt().FindObjectOfType<GestureMarker>();
    ASSERT_TRUE(marker);
    EXPECT_EQ(manager->gestureMarker.Get(), marker);

    // The index is the gesture's place in the set, in the same order as the choice texts: Check is
    // 0 and Cross is 1. Each gesture is drawn once smaller and once larger than its template, at
    // different centres.
    const struct {
        const char* file;
        int index;
        float scale;
        glm::vec2 center;
    } cases[] = {
        {"Check", 0, 0.6f, {400, 800}},
        {"Check", 0, 1.3f, {540, 1100}},
        {"Cross", 1, 0.5f, {700, 1400}},
        {"Cross", 1, 1.4f, {520, 1050}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.file << " x" << c.scale);
        results.clear();
        PlayScript(c.file, c.scale, c.center);
        EXPECT_FALSE(handler->Points().empty());
        Click("SubmitButton");
        // Exactly one result shows that the submit press raised the event once. On failure the
        // last log line is printed.
        ASSERT_EQ(results.size(), 1u) << LogLines().back();
        EXPECT_EQ(results[0].GestureClass, c.file);
        EXPECT_EQ(results[0].Index, c.index);
        EXPECT_GE(results[0].Score, 0.85f);
        // The submit has to leave no points behind, because the next case draws with the same
        // handler.
        EXPECT_TRUE(handler->Points().empty());
    }
}

TEST_F(GestureContentTest, TheClearButtonErasesTheDrawingAndPressesOnButtonsDrawNothing) {
    LoadTestScene();
    manager->BeginDrawing(engine::Resources::Load<GestureDataSO>("GestureSet/Test"), false);
    ASSERT_TRUE(StepUntil([&] { return handler->canInput; }, 60));
    PlayScript("Cross", 1.0f, {540, 1100});
    // The cross is drawn as two strokes, and each has its own line renderer.
    EXPECT_EQ(handler->LineRenderers().size(), 2u);
    Click("ClearButton");
    EXPECT_TRUE(handler->Points().empty());
    EXPECT_TRUE(handler->LineRenderers().empty());
    // Submitting straight after the clear shows that neither button press left points: there is no
    // recognition event, and the log reports a match count of 0.
    Click("SubmitButton");
    EXPECT_TRUE(results.empty());
    // rfind with position 0 can only match at the start, so this is a prefix test and the rest of
    // the log line is free to vary.
    EXPECT_TRUE(LogLines().back().rfind("No match 0 // center", 0) == 0) << LogLines().back();
}

TEST_F(GestureContentTest, TheToolRecordsAScriptAsTheGameRecordsIt) {
    engine::Screen::width = 1200;                        // the left two thirds hold the whole drawing
    engine::Resources::SetContentRoot(content.string()); // the test line template
    GestureInputHandler* h = MakeHandler();
    // No BeginDrawing runs in this test, so input is enabled by hand.
    h->canInput = true;
    auto script = engine::ScriptedInput::FromFile(ContentFile("GestureSet/Cross.input").string());
    auto shifted = std::make_shared<engine::ScriptedInput>();
    // Each event is copied and only its frame changes: frame 3 becomes 13 when 10 frames have
    // already run. Positions stay as they are, because the tool below reads the same script
    // unmoved and the points must be equal.
    for (auto e : script->events()) {
        e.frame += rt().frameCount();
        shifted->Add(e);
    }
    engine::Input::AddSource(shifted);
    ASSERT_TRUE(StepUntil([&] { return shifted->Finished(); }, 600));

    const auto out = dataDir() / "Recorded.xml";
    // Standard output is redirected first and standard error then joined to it, so tool.out holds
    // both. The reverse order would leave errors out of the file.
    const std::string command = std::string(GESTURE_TOOL_PATH) + " record Cross " + out.string() +
                                " --script " + ContentFile("GestureSet/Cross.input").string() + " > " +
                                (dataDir() / "tool.out").string() + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << Slurp(dataDir() / "tool.out");
    const auto recorded = engine::recognizer::TemplateReader::ReadDataFile(out.string());
    EXPECT_EQ(recorded.name, "Cross");
    EXPECT_EQ(recorded.points, h->Points());
    // The committed template is this recording.
    EXPECT_EQ(Slurp(out), Slurp(ContentFile("GestureSet/Cross.xml")));
}

TEST_F(GestureContentTest, TheToolRefusesScriptsThatMakeNoTemplate) {
    // The cases are a move without a press, a press that never moves, and a line that fails to
    // parse, where the message must carry line number 1.
    const struct {
        const char* script;
        const char* message;
    } cases[] = {
        {"f1 move 10 10\nf2 move 20 20\n", "no points recorded"},
        {"f1 press 10 10\nf2 release\n", "cannot make a template"},
        {"f1 press 10\n", ":1: 'press x y' is missing an argument"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const std::string script = testing_support::WriteFile(dataDir(), "bad.input", c.script);
        const auto out = dataDir() / "Bad.xml";
        const std::string command = std::string(GESTURE_TOOL_PATH) + " record Bad " + out.string() +
                                    " --script " + script + " > " + (dataDir() / "tool.out").string() +
                                    " 2>&1";
        const int status = std::system(command.c_str());
        // std::system returns a wait status, not the exit code, so it is decoded first. Requiring
        // exactly 2 tells a refusal from a crash or from a shell that could not start the tool,
        // which gives 126 or 127.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << status;
        const std::string said = Slurp(dataDir() / "tool.out");
        EXPECT_NE(said.find(c.message), std::string::npos) << said;
        EXPECT_NE(said.find("bad.input"), std::string::npos) << said;
        // A refused script must leave no output file. All cases share this path, so a leftover
        // would also fail the cases after it.
        EXPECT_FALSE(std::filesystem::exists(out));
    }
}

} // namespace
} // namespace gestures_test
