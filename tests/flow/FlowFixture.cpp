/*
 * Gives the level-flow tests a content folder of their own, a launch scene kept as JSON text and a
 * sequencer that logs its stages. The constructor writes the files that do not vary and boots the
 * runtime. A test then calls WriteLevel and after it Launch, which writes the launch scene with
 * the loop flag that WriteLevel stored and loads it. As scenarios play, the sequencer appends
 * entries to the shared Steps list, where the tests look for them.
 */
#include "FlowFixture.h"

#include "app/Boot.h"
#include "platform/core/Registry.h"
#include "platform/host/Engine.h"
#include "platform/tween/TweenRuntime.h"
#include "platform/ui/UiModule.h"

namespace flow_test {

// One list serves the whole process and outlives each fixture, so the FlowFixture constructor
// empties it to keep one test's entries out of the next.
std::vector<std::string>& Steps() {
    static std::vector<std::string> s;
    return s;
}

// Logs "Begin" before the first wait and "Opened" after the fade, so a test can tell a sequence
// that has started from one whose cover is gone. It ends by running the first choice itself, which
// hands over without a player's input.
engine::Routine RecordingSequence::BeginSequence() {
    Steps().push_back(label + ".Begin");
    // Without a loading screen there is nothing to wait for, and the sequence goes straight to the
    // fade.
    if (LoadingScreen::Instance())
        co_await engine::WaitUntil([] { return !LoadingScreen::Instance()->loadingScreen->activeSelf(); });
    co_await FadeOut();
    Steps().push_back(label + ".Opened");
    co_await engine::WaitSeconds(playSeconds);
    co_await StartRoutine(ChoiceOneSequence());
}

engine::Routine RecordingSequence::ChoiceOneSequence() {
    Steps().push_back(label + ".Ending");
    // "HandedOver" is logged only if this routine is still running once the hand-over returns;
    // "Ending" is logged before it in either case.
    co_await StartRoutine(LoadNextScenario());
    Steps().push_back(label + ".HandedOver");
}

// Hands over in the same way but logs nothing of its own.
engine::Routine RecordingSequence::ChoiceTwoSequence() {
    co_await StartRoutine(LoadNextScenario());
}

namespace {
// The bare word LOOP is not valid JSON. Launch replaces its first occurrence with true or false,
// so the text must not be parsed before that, and the same capitals must not appear earlier in it.
const char* kLoadingScene = R"({"objects": [
  {"id": "managers", "name": "Managers", "components": [
     {"type": "GameManager"},
     {"type": "LevelManager", "startPanel": {"ref": "start"}, "endPanel": {"ref": "end"}, "loopLevelOne": LOOP},
     {"type": "LoadingScreen", "loadingScreen": {"ref": "view"}, "canvasGroup": {"ref": "view"},
      "progressBar": {"ref": "bar"}, "progressBarScreen": {"ref": "progress"}, "whiteScreen": {"ref": "white"}}],
   "children": [
     {"id": "view", "name": "LoadingView", "active": false, "components": [{"type": "CanvasGroup", "alpha": 0}],
      "children": [
        {"id": "progress", "name": "ProgressView", "children": [
           {"id": "bar", "name": "Bar", "components": [{"type": "Image", "fillAmount": 0}]}]},
        {"id": "white", "name": "WhiteScreen", "components": [{"type": "Image"}]}]},
     {"id": "start", "name": "StartPanel", "active": false,
      "components": [{"type": "CanvasGroup"}, {"type": "FadingPanel", "canvasGroup": {"ref": "start"}},
                     {"type": "StartPanel", "newLevel": {"ref": "newLevel"}, "continueLevel": {"ref": "continueLevel"},
                      "continueCaption": {"ref": "caption"}, "storyComplete": {"ref": "storyComplete"}}],
      "children": [
        {"id": "newLevel", "name": "NewLevel"},
        {"id": "continueLevel", "name": "ContinueLevel", "active": false, "children": [
           {"id": "caption", "name": "Caption", "components": [{"type": "Text", "text": "scene {scene} of {scenes}"}]}]},
        {"id": "storyComplete", "name": "StoryComplete", "active": false}]},
     {"id": "end", "name": "EndPanel", "active": false,
      "components": [{"type": "CanvasGroup"}, {"type": "FadingPanel", "canvasGroup": {"ref": "end"}}]}]}
]})";

// The label is pasted in without escaping, so it must not contain quotes or backslashes. The
// cover's alpha of 0.2 is neither clear nor opaque, which lets a test see whether the sequencer
// has changed it.
std::string ScenarioTemplate(const std::string& label, bool first) {
    return R"({"objects": [{"id": "root", "name": ")" + label + R"(", "components": [
        {"type": "RecordingSequence", "label": ")" +
           label + R"(", "isFirstSequence": )" + (first ? "true" : "false") +
           R"(, "canvasGroup": {"ref": "overlay"}}],
        "children": [{"id": "overlay", "name": "Overlay", "components": [{"type": "CanvasGroup", "alpha": 0.2}]}]}]})";
}
} // namespace

FlowFixture::FlowFixture() {
    Boot::RegisterTypes();
    // The scenario templates name their component by this string, so it has to be registered
    // before one of them is loaded.
    engine::Registry::Instance().Add<RecordingSequence>("RecordingSequence");
    Steps().clear();
    content = dataDir() / "content";
    // "Scenes/Loading" is listed here although its file is written only in Launch.
    testing_support::WriteFile(content, "build.json",
                               R"({"scenes": ["Scenes/Loading", "Scenes/Kitchen", "Scenes/Park"]})");
    testing_support::WriteFile(content, "Scenes/Kitchen.scene.json",
                               R"({"objects": [{"name": "KitchenTable"}]})");
    testing_support::WriteFile(content, "Scenes/Park.scene.json", R"({"objects": [{"name": "ParkBench"}]})");
    testing_support::WriteFile(content, "Scenarios/First.prefab.json", ScenarioTemplate("First", true));
    testing_support::WriteFile(content, "Scenarios/Second.prefab.json", ScenarioTemplate("Second", false));
    testing_support::WriteFile(content, "Scenarios/Third.prefab.json", ScenarioTemplate("Third", false));
    BootConfig config;
    config.contentRoot = content.string();
    Boot::Prepare(rt(), config);
    Boot::ListScenes(rt());
}

// The loop flag does not go into the level asset. It is kept for Launch, so this call has to come
// first.
void FlowFixture::WriteLevel(int number, const std::vector<std::pair<std::string, std::string>>& scenarios,
                             bool loop) {
    loopLevelOne = loop;
    nlohmann::json list = nlohmann::json::array();
    for (auto& [scene, tmpl] : scenarios) {
        nlohmann::json e = {{"sceneName", scene}, {"hasDialogue", false}};
        // An empty template name is written as null, not as an empty string.
        e["levelTemplate"] = tmpl.empty() ? nlohmann::json() : nlohmann::json(tmpl);
        list.push_back(e);
    }
    testing_support::WriteFile(content, "LevelData/LevelData_" + std::to_string(number) + ".json",
                               nlohmann::json{{"dialogueData", nullptr}, {"levelScenarios", list}}.dump(2));
}

void FlowFixture::Launch() {
    std::string scene = kLoadingScene;
    scene.replace(scene.find("LOOP"), 4, loopLevelOne ? "true" : "false");
    testing_support::WriteFile(content, "Scenes/Loading.scene.json", scene);
    // Drops what was cached earlier, so the load reads the files the test has just written.
    engine::Resources::ClearCache();
    rt().LoadSceneNow("Loading");
}

} // namespace flow_test
