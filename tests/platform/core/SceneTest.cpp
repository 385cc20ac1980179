/*
 * Checks loading, unloading and reloading of scenes, and instantiating templates, against small
 * content files that the fixture writes for each test. Asynchronous operations take effect during
 * a later Step, so the tests look at the state both before and after one. Refs show which objects
 * died with their scene.
 */
#include <gtest/gtest.h>

#include "platform/core/Resources.h"
#include "platform/serialize/Prefab.h"
#include "support/RuntimeFixture.h"
#include "support/TestTypes.h"

using namespace engine;
using testing_support::WriteFile;

namespace {

class Scenes : public testing_support::RuntimeFixture {
protected:
    std::filesystem::path content;
    Scenes() {
        content = dataDir() / "content";
        // The order gives the build indices used below: Loading is 0, A is 1 and B is 2.
        WriteFile(content, "build.json", R"({"scenes": ["Scenes/Loading", "Scenes/A", "Scenes/B"]})");
        WriteFile(content, "Scenes/Loading.scene.json",
                  R"({"objects": [{"name": "Keeper", "components": [{"type": "Recorder"}]}]})");
        WriteFile(content, "Scenes/A.scene.json",
                  R"({"objects": [{"name": "InA", "components": [{"type": "Recorder"}]}]})");
        WriteFile(content, "Scenes/B.scene.json", R"({"objects": [{"name": "InB"}]})");
        // The root has to be set before LoadBuildList, which looks for build.json under it.
        Resources::SetContentRoot(content.string());
        rt().LoadBuildList();
    }
};

TEST_F(Scenes, AsyncLoadIsDoneOnALaterFrameAndSingleModeKeepsOnlySurvivors) {
    Scene* loading = rt().LoadSceneNow("Loading");
    ASSERT_NE(loading, nullptr);
    GameObject* keeper = rt().Find("Keeper");
    GameObject::DontDestroyOnLoad(keeper);
    GameObject* loose = Create("Loose");
    Ref<GameObject> looseRef(loose);

    // Nothing changes yet: the old scene stays and InA is absent until the next frame.
    auto op = rt().LoadSceneAsync("A", LoadSceneMode::Single);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(rt().Find("InA"), nullptr);
    Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_NE(rt().Find("InA"), nullptr);
    EXPECT_EQ(rt().Find("Keeper"), keeper);
    EXPECT_FALSE(looseRef) << "everything not marked to survive goes with the old scene";
    EXPECT_EQ(rt().activeScene()->name(), "A");
    EXPECT_EQ(rt().activeScene()->buildIndex(), 1);
    // The old scene is gone although Keeper, which came from it, lives on.
    EXPECT_EQ(rt().GetSceneByName("Loading"), nullptr);
}

TEST_F(Scenes, AdditiveLoadByIndexAndAsyncUnload) {
    rt().LoadSceneNow("A");
    auto op = rt().LoadSceneAsync(2, LoadSceneMode::Additive);
    Step();
    ASSERT_TRUE(op->isDone());
    EXPECT_EQ(rt().sceneCount(), 2);
    // An additive load leaves the active scene as it was.
    EXPECT_EQ(rt().activeScene()->name(), "A");
    EXPECT_TRUE(rt().GetSceneByName("B")->isLoaded());
    auto un = rt().UnloadSceneAsync("B");
    EXPECT_FALSE(un->isDone());
    Step();
    EXPECT_TRUE(un->isDone());
    EXPECT_EQ(rt().GetSceneByName("B"), nullptr);
    EXPECT_EQ(rt().Find("InB"), nullptr);
}

TEST_F(Scenes, ReloadingTheActiveSceneMakesFreshObjects) {
    rt().LoadSceneNow("A");
    // A Ref can still be tested after the reload has destroyed the object, and so tells the old
    // InA from the new one.
    Ref<GameObject> first(rt().Find("InA"));
    rt().LoadSceneAsync("A", LoadSceneMode::Single);
    Step();
    EXPECT_FALSE(first);
    ASSERT_NE(rt().Find("InA"), nullptr);
}

TEST_F(Scenes, UnknownSceneIsAClearError) {
    EXPECT_THROW(rt().LoadSceneAsync("Nope", LoadSceneMode::Single), ContentError);
    // The build list has three entries, so index 7 is out of range.
    EXPECT_THROW(rt().LoadSceneAsync(7, LoadSceneMode::Single), ContentError);
}

TEST_F(Scenes, TemplatesInstantiateAtAPoseUnderAParentWithTheirOwnReferences) {
    WriteFile(content, "Prefabs/Thing.prefab.json", R"({"objects": [{
        "id": "root", "name": "Thing", "transform": {"position": [1, 0, 0]},
        "components": [{"type": "Everything", "target": {"ref": "part"}}],
        "children": [{"id": "part", "name": "Part"}]}]})");
    auto prefab = Resources::Load<Prefab>("Prefabs/Thing");
    ASSERT_NE(prefab, nullptr);
    Transform* parent = Create("Holder")->transform();
    parent->SetPosition({0, 5, 0});
    // With just a parent given, the template's position stays local: (1, 0, 0) under a parent at
    // (0, 5, 0) gives the world position (1, 5, 0).
    GameObject* a = rt().Instantiate(*prefab, parent);
    // The given pose replaces the template's own position. The quaternion takes w first, so this
    // one is the identity.
    GameObject* b = rt().Instantiate(*prefab, glm::vec3(0, 0, 9), glm::quat(1, 0, 0, 0));
    EXPECT_EQ(a->transform()->parent(), parent);
    EXPECT_FLOAT_EQ(a->transform()->position().y, 5.0f);
    EXPECT_FLOAT_EQ(a->transform()->localPosition().x, 1.0f);
    EXPECT_FLOAT_EQ(b->transform()->position().z, 9.0f);
    auto* ea = a->GetComponent<testing_support::Everything>();
    auto* eb = b->GetComponent<testing_support::Everything>();
    // Each copy's reference must lead to the Part in that copy, not to the template's or the other
    // copy's.
    EXPECT_EQ(ea->target.Get(), a->transform()->Find("Part")->gameObject());
    EXPECT_EQ(eb->target.Get(), b->transform()->Find("Part")->gameObject());
    EXPECT_EQ(Resources::Load<Prefab>("Prefabs/Missing"), nullptr) << "a missing asset is none";
}

} // namespace
