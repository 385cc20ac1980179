// Core reads no content format: scenes, build lists and templates come through the scene loader a runtime
// is given, and each runtime reads its own content folder with its own cache.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/core/ContentError.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/serialize/ContentReader.h"
#include "platform/serialize/Prefab.h"
#include "platform/serialize/SceneFile.h"
#include "support/RuntimeFixture.h"

using namespace engine;
using testing_support::WriteFile;

namespace {

class SceneLoading : public testing_support::RuntimeFixture {
protected:
    // A folder with a build list of one scene, "Room", whose one object is named `object`, and a note.
    std::filesystem::path Content(const std::string& name, const std::string& object) {
        const std::filesystem::path dir = dataDir() / name;
        WriteFile(dir, "build.json", R"({"scenes": ["Scenes/Room"]})");
        WriteFile(dir, "Scenes/Room.scene.json", R"({"objects": [{"name": ")" + object + R"("}]})");
        WriteFile(dir, "Notes/Note.txt", "note of " + name);
        return dir;
    }
};

TEST_F(SceneLoading, ARuntimeWithoutALoaderRefusesEveryReadAndKeepsItsScenes) {
    Runtime bare;
    Resources::SetContentRoot(Content("bare", "Lamp").string());
    Scene* kept = bare.CreateScene("Kept");
    bare.CreateGameObject("Chair", kept);
    bare.SetBuildList({{"Room", "Scenes/Room"}});
    const auto prefab =
        SceneFile::MakeTemplate("Bench.prefab.json", nlohmann::json::parse(R"({"name": "Bench"})"));
    struct Case {
        const char* call;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"LoadBuildList 'build'", [&] { bare.LoadBuildList(); }},
        {"LoadScene 'Room'", [&] { bare.LoadSceneNow("Room"); }},
        {"LoadScene 'Room'", [&] { bare.LoadSceneAsync("Room", LoadSceneMode::Single); }},
        {"Instantiate", [&] { bare.Instantiate(*prefab); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        try {
            c.run();
            ADD_FAILURE() << "read content without a loader";
        } catch (const UsageError& e) {
            const std::string what = e.what();
            EXPECT_EQ(what.rfind(std::string(c.call) + ": this runtime has no scene loader", 0), 0u) << what;
            EXPECT_NE(what.find("InstallContentReader"), std::string::npos) << what;
        }
    }
    bare.RunFrame(0.02f); // nothing was queued
    EXPECT_EQ(bare.sceneCount(), 1);
    EXPECT_EQ(bare.GetSceneAt(0), kept);
    EXPECT_NE(bare.Find("Chair"), nullptr);
    EXPECT_EQ(bare.Find("Lamp"), nullptr);
    EXPECT_EQ(bare.Find("Bench"), nullptr);

    // Given the reader, the same runtime reads the same folder.
    InstallContentReader(bare);
    bare.LoadBuildList();
    bare.LoadSceneNow("Room");
    EXPECT_NE(bare.Find("Lamp"), nullptr);
}

TEST_F(SceneLoading, TwoRuntimesReadTheirOwnContentFolders) {
    Runtime a;
    Resources::SetContentRoot(Content("a", "Lamp").string());
    InstallContentReader(a);
    Runtime b;
    Resources::SetContentRoot(Content("b", "Chair").string());
    InstallContentReader(b);

    struct Side {
        Runtime& rt;
        const char* folder;
        const char* object;
        const char* other;
    };
    const Side sides[] = {{a, "a", "Lamp", "Chair"}, {b, "b", "Chair", "Lamp"}, {a, "a", "Lamp", "Chair"}};
    for (const Side& s : sides) {
        SCOPED_TRACE(s.folder);
        Runtime::Scope current(s.rt);
        EXPECT_EQ(Resources::ContentRoot(), (dataDir() / s.folder).string());
        // The same path in both: a cache shared between them would give the first runtime's note to both.
        auto note = Resources::Load<TextAsset>("Notes/Note");
        ASSERT_NE(note, nullptr);
        EXPECT_EQ(note->text, std::string("note of ") + s.folder);
        s.rt.LoadBuildList();
        s.rt.LoadSceneNow("Room");
        EXPECT_EQ(s.rt.activeScene()->file(), (dataDir() / s.folder / "Scenes/Room.scene.json").string());
        EXPECT_NE(s.rt.Find(s.object), nullptr);
        EXPECT_EQ(s.rt.Find(s.other), nullptr);
    }
}

// The content root and the cache belong to a runtime: without one there is none to fall back on.
TEST(ResourcesWithoutARuntime, AreRefusedButPathChecksStillAnswer) {
    ASSERT_EQ(Runtime::Current(), nullptr);
    const std::function<void()> uses[] = {
        [] { Resources::SetContentRoot("content"); },
        [] { Resources::ContentRoot(); },
        [] { Resources::FullPath("build.json"); },
        [] { Resources::Load<TextAsset>("Notes/Note"); },
        [] { Resources::ClearCache(); },
    };
    for (const auto& use : uses)
        EXPECT_THROW(use(), UsageError);
    EXPECT_TRUE(Resources::IsSafeRelativePath("Scenes/Room.scene.json"));
    EXPECT_FALSE(Resources::IsSafeRelativePath("../Room.scene.json"));
}

} // namespace
