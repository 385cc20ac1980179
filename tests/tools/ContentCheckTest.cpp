#include <gtest/gtest.h>

#include <filesystem>

#include "ContentChecker.h"
#include "platform/core/Layers.h"
#include "support/RuntimeFixture.h"

namespace {

bool Mentions(const ContentChecker::Result& r, const std::string& a, const std::string& b) {
    for (const auto& p : r.problems)
        if (p.find(a) != std::string::npos && p.find(b) != std::string::npos) return true;
    return false;
}

TEST(ContentCheck, TheShippedContentHasNoProblems) {
    ContentChecker::Result r = ContentChecker::CheckAll(QUILL_CONTENT_DIR);
    EXPECT_GT(r.filesChecked, 10);
    EXPECT_TRUE(r.problems.empty()) << ::testing::PrintToString(r.problems);
}

class ContentCheckBroken : public testing_support::RuntimeFixture {};

TEST_F(ContentCheckBroken, EachProblemNamesItsFileAndEntry) {
    auto dir = dataDir() / "content";
    using testing_support::WriteFile;
    WriteFile(dir, "build.json", R"({"scenes": ["Scenes/Good", "Scenes/Missing"]})");
    WriteFile(dir, "Scenes/Good.scene.json",
              R"({"objects": [{"name": "Door", "components": [{"type": "Nope"}]}]})");
    WriteFile(dir, "Scenes/Orphan.scene.json", R"({"objects": []})");
    WriteFile(dir, "Prefabs/Bad.prefab.json", R"({"objects": [{"name": "A"}, {"name": "B"}]})");
    WriteFile(dir, "Animators/Bad.controller.json",
              R"({"parameters": [], "clips": [], "layers": [{"name": "Base",
        "defaultState": "Idle", "states": [{"name": "Idle", "transitions": [{"to": "Gone", "exitTime": 1}]}]}]})");
    WriteFile(dir, "LevelData/LevelData_1.json", R"({"levelScenarios": [{"sceneName": ""}]})");
    WriteFile(
        dir, "GestureSet/Shapes.json",
        R"({"gestureDatas": [{"gestureName": "Heart", "gestureTextAsset": "GestureSet/Star", "index": 0}]})");
    WriteFile(
        dir, "GestureSet/Star.xml",
        "<Gesture Name=\"Star\"><Stroke><Point X=\"0\" Y=\"0\"/><Point X=\"1\" Y=\"1\"/></Stroke></Gesture>");
    WriteFile(dir, "GestureSet/Star.input", "mode touch\nf1 press 10 10\nf2 move 20 twenty\nf3 release\n");
    WriteFile(dir, "Replays/level1-good.txt", "mode touch\nf1 press 10 10\nf3 release\n");
    WriteFile(dir, "Replays/level1-bad.txt", "mode touch\nf1 press 10 10\nf3 tap\n");
    ContentChecker::Result r = ContentChecker::CheckAll(dir.string());
    EXPECT_TRUE(Mentions(r, "build.json", "'Scenes/Missing' has no file"))
        << ::testing::PrintToString(r.problems);
    EXPECT_TRUE(Mentions(r, "Star.input:3", "'move' needs numbers for x and y, got 'twenty'"));
    EXPECT_TRUE(Mentions(r, "level1-bad.txt:3", "unknown action 'tap'"));
    EXPECT_TRUE(Mentions(r, "Good.scene.json", "object 'Door'"));
    EXPECT_TRUE(Mentions(r, "Orphan.scene.json", "not in build.json"));
    EXPECT_TRUE(Mentions(r, "Bad.prefab.json", "exactly one root object"));
    EXPECT_TRUE(Mentions(r, "Bad.controller.json", "Gone"));
    EXPECT_TRUE(Mentions(r, "LevelData_1.json", "levelScenarios[0].sceneName"));
    EXPECT_TRUE(Mentions(r, "Shapes.json", "gestureName 'Heart' but the template is named 'Star'"));
    EXPECT_EQ(r.problems.size(), 9u) << ::testing::PrintToString(r.problems);
}

// Each file is read in a fresh runtime that has the build list's layer names, and only those.
TEST_F(ContentCheckBroken, ScenesAndTemplatesNameTheLayersTheBuildListDeclares) {
    auto dir = dataDir() / "content";
    using testing_support::WriteFile;
    WriteFile(dir, "build.json", R"({"scenes": ["Scenes/Good", "Scenes/Bad"], "layers": {"Head": 8}})");
    WriteFile(dir, "Scenes/Good.scene.json", R"({"objects": [{"name": "Skull", "layer": "Head"}]})");
    WriteFile(dir, "Scenes/Bad.scene.json", R"({"objects": [{"name": "Tail", "layer": "Tail"}]})");
    WriteFile(dir, "Prefabs/Face.prefab.json", R"({"objects": [{"name": "Face", "layer": "Head"}]})");
    ContentChecker::Result r = ContentChecker::CheckAll(dir.string());
    EXPECT_TRUE(Mentions(r, "Bad.scene.json", "unknown layer 'Tail'"))
        << ::testing::PrintToString(r.problems);
    EXPECT_EQ(r.problems.size(), 1u) << ::testing::PrintToString(r.problems);
    EXPECT_EQ(engine::Layers::NameToLayer("Head"), -1) << "the check leaves the caller's runtime as it was";
}

TEST_F(ContentCheckBroken, LinksOutOfTheFolderAndLoopsAreProblemsNotAStop) {
    namespace fs = std::filesystem;
    auto dir = dataDir() / "content";
    using testing_support::WriteFile;
    WriteFile(dir, "build.json", R"({"scenes": ["Scenes/Good"]})");
    WriteFile(dir, "Scenes/Good.scene.json", R"({"objects": []})");
    WriteFile(dataDir() / "outside", "Secret.json", R"({"levelScenarios": []})");
    fs::create_symlink(dataDir() / "outside" / "Secret.json", dir / "Escape.json");
    fs::create_directory_symlink(dataDir() / "outside", dir / "LevelData");
    fs::create_symlink(dir / "Loop.json", dir / "Loop.json");
    fs::create_symlink(dir / "Scenes" / "Good.scene.json", dir / "Alias.json"); // stays inside: fine
    ContentChecker::Result r = ContentChecker::CheckAll(dir.string());
    EXPECT_TRUE(Mentions(r, "Escape.json", "links outside the content folder"))
        << ::testing::PrintToString(r.problems);
    EXPECT_TRUE(Mentions(r, "LevelData", "links outside the content folder"));
    EXPECT_TRUE(Mentions(r, "Loop.json", "cannot be followed"));
    EXPECT_EQ(r.problems.size(), 3u) << ::testing::PrintToString(r.problems);
}

} // namespace

namespace {

TEST_F(ContentCheckBroken, RenderPipelineDataAndMaterialsAreChecked) {
    auto dir = dataDir() / "content";
    using testing_support::WriteFile;
    WriteFile(dir, "build.json", R"({"scenes": []})");
    WriteFile(dir, "Materials/Blur.json", R"({"shader": "gaussian"})");
    WriteFile(
        dir, "Rendering/PipelineData.json",
        R"({"features": [{"type": "KawaseBlur", "settings": {"blurMaterial": "Materials/Blur", "downsample": 0}}]})");
    ContentChecker::Result r = ContentChecker::CheckAll(dir.string());
    EXPECT_TRUE(Mentions(r, "Blur.json", "unknown built-in shader 'gaussian'"))
        << ::testing::PrintToString(r.problems);
    EXPECT_TRUE(Mentions(r, "PipelineData.json", "features[0]")) << ::testing::PrintToString(r.problems);
}

TEST_F(ContentCheckBroken, LinksBetweenFilesThatTheGameFollows) {
    auto dir = dataDir() / "content";
    using testing_support::WriteFile;
    WriteFile(dir, "build.json", R"({"scenes": ["Scenes/Launch", "Scenes/Talk"]})");
    WriteFile(dir, "Scenes/Launch.scene.json", R"({"objects": []})");
    WriteFile(dir, "Scenes/Talk.scene.json", R"({"objects": [{"name": "Dm", "components": [
        {"type": "DialogueManager", "dialoguePanelTemplate": "Prefabs/Plain"}]}]})");
    WriteFile(dir, "Prefabs/Plain.prefab.json", R"({"objects": [{"name": "Plain"}]})");
    WriteFile(dir, "LevelData/LevelData_1.json", R"({"levelScenarios": [{"sceneName": "Gone"},
        {"sceneName": "Launch", "hasDialogue": true}, {"sceneName": "Talk", "levelTemplate": "Prefabs/Plain"}]})");
    WriteFile(dir, "LevelData/LevelData_2.json", R"({"levelScenarios": []})");
    ContentChecker::Result r = ContentChecker::CheckAll(dir.string());
    const auto& p = r.problems;
    EXPECT_TRUE(
        Mentions(r, "LevelData_1.json", "levelScenarios[0].sceneName: scene 'Gone' is not in build.json"))
        << ::testing::PrintToString(p);
    EXPECT_TRUE(Mentions(r, "LevelData_1.json",
                         "levelScenarios[1].hasDialogue: set, but the level has no dialogueData"));
    EXPECT_TRUE(Mentions(r, "LevelData_1.json",
                         "levelScenarios[1].hasDialogue: set, but scene 'Launch' has no DialogueManager"));
    EXPECT_TRUE(Mentions(r, "LevelData_1.json", "levelScenarios[2].levelTemplate: "));
    EXPECT_TRUE(Mentions(r, "Plain.prefab.json", "has no ScenarioSequencer"));
    EXPECT_TRUE(Mentions(r, "LevelData_2.json", "levelScenarios is empty"));
    EXPECT_TRUE(Mentions(r, "Talk.scene.json", "component DialogueManager, field 'dialoguePanelTemplate'"));
    EXPECT_TRUE(Mentions(r, "Plain.prefab.json", "has no DialoguePanelController"));
    EXPECT_EQ(p.size(), 6u) << ::testing::PrintToString(p);
}

} // namespace
