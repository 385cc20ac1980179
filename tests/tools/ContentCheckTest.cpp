/*
 * Holds ContentChecker to its promise from both sides: the shipped content must pass, and small
 * broken folders must yield the expected problems. A broken-content test writes its files under
 * the fixture's temporary folder, runs CheckAll once over the whole folder, then looks for each
 * fault with Mentions. Where the number of problems is compared too, a false alarm or a fault
 * reported twice fails the test, so adding a file to such a folder may mean changing its count.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "ContentChecker.h"
#include "platform/core/Layers.h"
#include "support/RuntimeFixture.h"

namespace {

// True when one single problem contains both texts, usually a file name and part of the message.
// Searching problem by problem stops the name from one and the message from another passing as a
// match.
bool Mentions(const ContentChecker::Result& r, const std::string& a, const std::string& b) {
    for (const auto& p : r.problems)
        if (p.find(a) != std::string::npos && p.find(b) != std::string::npos) return true;
    return false;
}

TEST(ContentCheck, TheShippedContentHasNoProblems) {
    ContentChecker::Result r = ContentChecker::CheckAll(QUILL_CONTENT_DIR);
    // Guards the next check: a run that found hardly any files would have no problems either.
    EXPECT_GT(r.filesChecked, 10);
    EXPECT_TRUE(r.problems.empty()) << ::testing::PrintToString(r.problems);
}

// The fixture's data folder is new for each test and removed after it, so the broken files of one
// test never reach another.
class ContentCheckBroken : public testing_support::RuntimeFixture {};

TEST_F(ContentCheckBroken, EachProblemNamesItsFileAndEntry) {
    auto dir = dataDir() / "content";
    using testing_support::WriteFile;
    // The list and the folder disagree both ways: Missing is listed without a file, and Orphan
    // below has a file without being listed.
    WriteFile(dir, "build.json", R"({"scenes": ["Scenes/Good", "Scenes/Missing"]})");
    // The scene is listed and its JSON parses; the fault is the component type "Nope", and the
    // problem must name the object that carries it.
    WriteFile(dir, "Scenes/Good.scene.json",
              R"({"objects": [{"name": "Door", "components": [{"type": "Nope"}]}]})");
    WriteFile(dir, "Scenes/Orphan.scene.json", R"({"objects": []})");
    WriteFile(dir, "Prefabs/Bad.prefab.json", R"({"objects": [{"name": "A"}, {"name": "B"}]})");
    // The only state is Idle, so the transition to "Gone" leads nowhere.
    WriteFile(dir, "Animators/Bad.controller.json",
              R"({"parameters": [], "clips": [], "layers": [{"name": "Base",
        "defaultState": "Idle", "states": [{"name": "Idle", "transitions": [{"to": "Gone", "exitTime": 1}]}]}]})");
    WriteFile(dir, "LevelData/LevelData_1.json", R"({"levelScenarios": [{"sceneName": ""}]})");
    // The entry calls the gesture Heart while the template it points to, written next, is named
    // Star. The template itself is sound, so the problem belongs to Shapes.json.
    WriteFile(
        dir, "GestureSet/Shapes.json",
        R"({"gestureDatas": [{"gestureName": "Heart", "gestureTextAsset": "GestureSet/Star", "index": 0}]})");
    WriteFile(
        dir, "GestureSet/Star.xml",
        "<Gesture Name=\"Star\"><Stroke><Point X=\"0\" Y=\"0\"/><Point X=\"1\" Y=\"1\"/></Stroke></Gesture>");
    WriteFile(dir, "GestureSet/Star.input", "mode touch\nf1 press 10 10\nf2 move 20 twenty\nf3 release\n");
    // A replay without fault beside the bad one, which shows through the count that replays are
    // not refused as such.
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
    // Nine faults and nine lookups, one for each.
    EXPECT_EQ(r.problems.size(), 9u) << ::testing::PrintToString(r.problems);
}

// Each file is read in a fresh runtime that has the build list's layer names, and only those.
TEST_F(ContentCheckBroken, ScenesAndTemplatesNameTheLayersTheBuildListDeclares) {
    auto dir = dataDir() / "content";
    using testing_support::WriteFile;
    // Head gets the number 8 only through this list. The fixture's own runtime never declares it,
    // so the -1 at the end shows that the layers stayed with the check.
    WriteFile(dir, "build.json", R"({"scenes": ["Scenes/Good", "Scenes/Bad"], "layers": {"Head": 8}})");
    WriteFile(dir, "Scenes/Good.scene.json", R"({"objects": [{"name": "Skull", "layer": "Head"}]})");
    WriteFile(dir, "Scenes/Bad.scene.json", R"({"objects": [{"name": "Tail", "layer": "Tail"}]})");
    // Prefabs are not in the scene list, yet they must know its layers too: this one has to pass,
    // leaving Tail as the single problem.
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
    // Outside the content folder but still under the data folder, so the fixture removes it with
    // the rest. Both the file link and the folder link below lead to it.
    WriteFile(dataDir() / "outside", "Secret.json", R"({"levelScenarios": []})");
    fs::create_symlink(dataDir() / "outside" / "Secret.json", dir / "Escape.json");
    fs::create_directory_symlink(dataDir() / "outside", dir / "LevelData");
    // The link points at itself, so following it never arrives at a file; the check must report
    // that and go on to the others.
    fs::create_symlink(dir / "Loop.json", dir / "Loop.json");
    fs::create_symlink(dir / "Scenes" / "Good.scene.json", dir / "Alias.json"); // stays inside: fine
    ContentChecker::Result r = ContentChecker::CheckAll(dir.string());
    EXPECT_TRUE(Mentions(r, "Escape.json", "links outside the content folder"))
        << ::testing::PrintToString(r.problems);
    EXPECT_TRUE(Mentions(r, "LevelData", "links outside the content folder"));
    EXPECT_TRUE(Mentions(r, "Loop.json", "cannot be followed"));
    // One problem for each bad link. Alias.json adds none, and neither does the file reached
    // through the LevelData link, whose list of scenarios is empty.
    EXPECT_EQ(r.problems.size(), 3u) << ::testing::PrintToString(r.problems);
}

} // namespace

namespace {

// The material and the pipeline data that uses it are each at fault, and each must be named: an
// unknown shader in Blur.json, and the first feature, index 0, in PipelineData.json.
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
    // The manager's template file exists but lacks the component the manager needs, so checking
    // that the path resolves is not enough.
    WriteFile(dir, "Scenes/Talk.scene.json", R"({"objects": [{"name": "Dm", "components": [
        {"type": "DialogueManager", "dialoguePanelTemplate": "Prefabs/Plain"}]}]})");
    // One bare object used in two roles: as the dialogue panel of Talk and as the level template
    // of a scenario. Each use misses a different component.
    WriteFile(dir, "Prefabs/Plain.prefab.json", R"({"objects": [{"name": "Plain"}]})");
    // Entry 0 names an unlisted scene. Entry 1 asks for dialogue and fails twice, as the level has
    // no dialogueData and Launch has no DialogueManager. Entry 2 has a good scene but the bare
    // prefab as its template.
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
    // Eight lookups match six problems, because a problem about a link can name both the file that
    // holds it and the file it leads to.
    EXPECT_EQ(p.size(), 6u) << ::testing::PrintToString(p);
}

// The gaps a second look at hostile content found, each a case that content-check passed before.
TEST_F(ContentCheckBroken, ShadersPicturesScriptsChoicesAndTheBuildListAreCheckedAsTheGameReadsThem) {
    namespace fs = std::filesystem;
    auto dir = dataDir() / "content";
    using testing_support::WriteFile;
    // A scene listed twice: one problem, not one for every scene that uses the list's layers.
    WriteFile(dir, "build.json",
              R"({"scenes": ["Scenes/Room", "Scenes/Hall", "Scenes/Room"], "layers": {"Head": 8}})");
    WriteFile(dir, "Scenes/Room.scene.json", R"({"objects": [{"name": "Skull", "layer": "Head"}]})");
    WriteFile(dir, "Scenes/Hall.scene.json", R"({"objects": [{"name": "Bust", "layer": "Head"}]})");
    const std::string head =
        "#version 300 es\nprecision highp float;\nin vec2 vUv;\nuniform sampler2D _MainTex;\n"
        "out vec4 fragColor;\n";
    WriteFile(dir, "Shaders/Typo.frag", head + "void main() { fragColor = texture(_MainTex, vUv) }\n");
    // Written without the shared head because its vUv is a vec3 where the others have a vec2. The
    // shader is valid alone; the mismatch shows only against the stage that feeds it.
    WriteFile(dir, "Shaders/Unlinked.frag",
              "#version 300 es\nprecision highp float;\nin vec3 vUv;\nuniform sampler2D _MainTex;\n"
              "out vec4 fragColor;\nvoid main() { fragColor = texture(_MainTex, vUv.xy); }\n");
    // Correct GLSL; the fault is that nothing gives _Tint a value. It is reported against the
    // material that uses the shader, as with _amount in Dim.
    WriteFile(dir, "Shaders/Tinted.frag", head + "uniform vec4 _Tint;\nvoid main() { fragColor = _Tint; }\n");
    WriteFile(dir, "Materials/Tinted.json", R"({"shader": "Shaders/Tinted"})");
    WriteFile(dir, "Shaders/Dim.frag",
              head + "uniform float _amount;\n"
                     "void main() { fragColor = texture(_MainTex, vUv) * _amount; }\n");
    WriteFile(dir, "Materials/Dim.json", R"({"shader": "Shaders/Dim"})");
    WriteFile(dir, "Rendering/PipelineData.json",
              R"({"features": [{"type": "KawaseBlur", "settings": {"blurMaterial": "Materials/Dim"}}]})");
    // A two-choice scenario whose set has no entry for choice two (index 2 is a shape it refuses).
    WriteFile(dir, "GestureSet/Pair.json", R"({"gestureDatas": [
        {"gestureName": "Star", "gestureTextAsset": "GestureSet/Star", "index": 0},
        {"gestureName": "Star", "gestureTextAsset": "GestureSet/Star", "index": 2}]})");
    WriteFile(
        dir, "GestureSet/Star.xml",
        "<Gesture Name=\"Star\"><Stroke><Point X=\"0\" Y=\"0\"/><Point X=\"1\" Y=\"1\"/></Stroke></Gesture>");
    WriteFile(dir, "Scenarios/Door.prefab.json", R"({"objects": [{"name": "Door", "components": [
        {"type": "ScenarioSequence_1A", "gestureDataSO": "GestureSet/Pair"}]}]})");
    WriteFile(dir, "LevelData/LevelData_1.json",
              R"({"levelScenarios": [{"sceneName": "Room", "levelTemplate": "Scenarios/Door"}]})");
    // Hexadecimal is refused as a coordinate, although some number parsers would read 0x10 as 16.
    WriteFile(dir, "Replays/level1-hex.txt", "mode touch\nf1 press 0x10 20\nf2 release\n");
    // Pictures: a GIF named .png, and one too wide for any texture.
    WriteFile(dir, "Pictures/Gif.png", std::string("GIF89a\x01\x00\x01\x00\x80\x00\x00", 13));
    // The length is passed because the text holds zero bytes, at the first of which a plain C
    // string would end. No picture data follows the header, so the reported size has to come from
    // the header alone.
    std::string wide(
        "\x89PNG\r\n\x1a\n\x00\x00\x00\x0dIHDR\x00\x00\x42\x68\x00\x00\x00\x04\x08\x00\x00\x00\x00", 29);
    wide += "\xc9\x65\x85\x72"; // the header's CRC
    WriteFile(dir, "Pictures/Wide.png", wide);

    ContentChecker::Result r = ContentChecker::CheckAll(dir.string());
    const auto& p = r.problems;
    EXPECT_TRUE(Mentions(r, "build.json", "scene name 'Room' is listed twice"))
        << ::testing::PrintToString(p);
    EXPECT_TRUE(Mentions(r, "Tinted.json", "\"uniform vec4 _Tint\", which nothing sets"));
    EXPECT_TRUE(
        Mentions(r, "Dim.json", "reads '_amount', which neither the material nor a global float sets"));
    EXPECT_TRUE(Mentions(r, "Pair.json", "no entry has the index 1, so choice two"));
    EXPECT_TRUE(Mentions(r, "level1-hex.txt:2", "needs numbers for x and y, got '0x10'"));
    EXPECT_TRUE(Mentions(r, "Gif.png", "is a GIF picture, not a PNG"));
    EXPECT_TRUE(Mentions(r, "Wide.png", "is 17000x4 pixels"));
    // Problems that are found without any outside tool: the seven looked up above.
    std::size_t expected = 7;
    // The two compile and link faults are expected only where glslangValidator can be run;
    // elsewhere the count stays at 7 instead of 9, and the test still passes.
    if (std::system("glslangValidator --version >/dev/null 2>&1") == 0) {
        EXPECT_TRUE(Mentions(r, "Typo.frag", "does not compile as a GLSL ES 3.00 copy shader: line 6"));
        EXPECT_TRUE(Mentions(r, "Unlinked.frag", "Types must match"));
        expected += 2;
    }
    EXPECT_EQ(p.size(), expected) << ::testing::PrintToString(p);
}

} // namespace
