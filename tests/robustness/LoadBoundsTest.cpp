// One load - a scene file or one template instantiated - makes at most kMaxObjectsPerLoad objects, its
// templates expanded; more is a content error naming the file and the chain of templates, raised before
// any object is made.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/core/ContentError.h"
#include "platform/core/Resources.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/host/Engine.h"
#include "platform/serialize/ContentReader.h"
#include "platform/serialize/Prefab.h"
#include "platform/serialize/SceneFile.h"
#include "support/RuntimeFixture.h"

namespace {

using engine::kMaxObjectsPerLoad;
using testing_support::WriteFile;

// An object with `count` children, written out.
std::string WithChildren(std::size_t count, const std::string& child = R"({"name": "c"})") {
    std::string s = R"({"name": "Many", "children": [)";
    for (std::size_t i = 0; i < count; ++i)
        s += (i ? "," : "") + child;
    return s + "]}";
}

class LoadBounds : public testing_support::RuntimeFixture {
protected:
    void SetUp() override {
        engine::RegisterPlatformTypes();
        root = dataDir() / "content";
        // Seven templates, each placing the one below it ten times: 1,111,111 objects from the top one.
        WriteFile(root, "Prefabs/L1.prefab.json", R"({"objects": [{"name": "Leaf"}]})");
        for (int level = 2; level <= 7; ++level) {
            const std::string below = R"({"template": "Prefabs/L)" + std::to_string(level - 1) + "\"}";
            WriteFile(root, "Prefabs/L" + std::to_string(level) + ".prefab.json",
                      "{\"objects\": [" + WithChildren(10, below) + "]}");
        }
    }
    // Loads the scene file in a runtime of its own; returns the error, empty when it loaded.
    std::string LoadScene(const std::string& body, std::size_t* made = nullptr) {
        WriteFile(root, "Scenes/S.scene.json", body);
        engine::Resources::ClearCache();
        engine::Runtime rt;
        engine::Resources::SetContentRoot(root.string());
        engine::InstallContentReader(rt);
        engine::Scene* s = rt.CreateScene("S");
        std::string error;
        try {
            engine::SceneFile::LoadScene(rt, *s, "Scenes/S");
        } catch (const engine::ContentError& e) {
            error = e.what();
        }
        if (made) *made = s->GetAllGameObjects().size();
        return error;
    }
    std::filesystem::path root;
};

TEST_F(LoadBounds, ALoadPastTheBoundIsRefusedNamingTheFileAndTheTemplates) {
    const std::string scene = (root / "Scenes/S.scene.json").string();
    const struct {
        const char* what;
        std::string body;
        std::string file;  // the error starts with it
        std::string chain; // the error names it; empty: no templates to name
    } cases[] = {
        {"a template placing the next ten times, seven deep",
         R"({"objects": [{"name": "Calm"}, {"name": "Storm", "template": "Prefabs/L7"}]})", scene,
         "objects[1] (templates Prefabs/L7 > Prefabs/L6 > Prefabs/L5 > Prefabs/L4 > Prefabs/L3 > Prefabs/L2 "
         "> "
         "Prefabs/L1)"},
        {"the deep template below an object's children",
         R"({"objects": [{"name": "Box", "children": [{"name": "a"}, {"template": "Prefabs/L7"}]}]})", scene,
         "objects[0] (templates Prefabs/L7 > Prefabs/L6"},
        {"one object too many in plain children", "{\"objects\": [" + WithChildren(kMaxObjectsPerLoad) + "]}",
         scene, "objects[0]: the load would create"},
        {"many roots, none too large alone",
         "{\"objects\": [" + WithChildren(kMaxObjectsPerLoad / 2) + "," +
             WithChildren(kMaxObjectsPerLoad / 2) + "]}",
         scene, "would create more than 100000 objects"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::size_t made = 1;
        const std::string error = LoadScene(c.body, &made);
        EXPECT_EQ(error.rfind(c.file, 0), 0u) << error;
        EXPECT_NE(error.find(c.chain), std::string::npos) << error;
        EXPECT_NE(error.find("100000"), std::string::npos) << error;
        EXPECT_EQ(made, 0u) << "refused before anything was made";
    }
}

TEST_F(LoadBounds, ATemplateInstantiatedInCodeIsBoundToo) {
    engine::Resources::SetContentRoot(root.string()); // the fixture's runtime has the content reader
    auto top = engine::Resources::Load<engine::Prefab>("Prefabs/L7");
    ASSERT_TRUE(top);
    try {
        rt().Instantiate(*top);
        FAIL() << "instantiated 1,111,111 objects";
    } catch (const engine::ContentError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("L7.prefab.json: the template (templates Prefabs/L6 > Prefabs/L5"),
                  std::string::npos)
            << what;
    }
    // One level less is 111,111 objects: still too many. Two less, 11,111, is fine.
    EXPECT_THROW(rt().Instantiate(*engine::Resources::Load<engine::Prefab>("Prefabs/L6")),
                 engine::ContentError);
    EXPECT_NO_THROW(rt().Instantiate(*engine::Resources::Load<engine::Prefab>("Prefabs/L5")));
    EXPECT_EQ(rt().activeScene()->GetAllGameObjects().size(), 11111u);
}

TEST_F(LoadBounds, ExactlyTheBoundLoads) {
    std::size_t made = 0;
    EXPECT_EQ(LoadScene("{\"objects\": [" + WithChildren(kMaxObjectsPerLoad - 1) + "]}", &made), "");
    EXPECT_EQ(made, kMaxObjectsPerLoad);
}

} // namespace
