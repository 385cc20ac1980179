/*
 * Checks that a component switches a list of other objects on and off along with its own enabling,
 * unless it is set to manual, and that its two methods do the same on request. The fixture builds
 * an inactive owner whose list holds two inactive objects with a null between them, so the tests
 * that use it pass over an empty entry too. The last test builds the component from scene data
 * instead.
 */
#include <gtest/gtest.h>

#include "BehavioursFixture.h"
#include "behaviours/ActivateObjectsOnEnable.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"

namespace {

class ActivateObjectsOnEnableTest : public behaviours_test::BehavioursFixture,
                                    public ::testing::WithParamInterface<bool> {
protected:
    // The owner goes inactive before the component is added, so nothing is enabled until a test
    // activates it, with the list and the mode already set.
    ActivateObjectsOnEnableTest() {
        owner = Create("Owner");
        owner->SetActive(false);
        a = Create("A");
        b = Create("B");
        a->SetActive(false);
        b->SetActive(false);
        switcher = owner->AddComponent<ActivateObjectsOnEnable>();
        switcher->SetObjects({a, nullptr, b});
    }
    engine::GameObject* owner = nullptr;
    engine::GameObject* a = nullptr;
    engine::GameObject* b = nullptr;
    ActivateObjectsOnEnable* switcher = nullptr;
};

TEST_P(ActivateObjectsOnEnableTest, FollowsItsOwnerUnlessManual) {
    const bool manual = GetParam();
    switcher->SetActivateManually(manual);
    owner->SetActive(true);
    EXPECT_EQ(a->activeSelf(), !manual);
    EXPECT_EQ(b->activeSelf(), !manual);
    owner->SetActive(false);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());

    // The bound methods work whatever activateManually says.
    switcher->ActivateObjects();
    EXPECT_TRUE(a->activeSelf());
    EXPECT_TRUE(b->activeSelf());
    owner->SetActive(true);
    switcher->SetEnabled(false);
    // Both objects are on at this point. In automatic mode disabling the component turns them off
    // (false equals manual = false); in manual mode they stay on (true equals manual = true).
    EXPECT_EQ(a->activeSelf(), manual) << "disabling the component itself counts too";
    switcher->ActivateObjects();
    switcher->DeactivateObjects();
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Manual, ActivateObjectsOnEnableTest, ::testing::Bool());

// A plain TEST_F on a parameterised fixture has no parameter, so GetParam must not be called here
// or in the constructor.
TEST_F(ActivateObjectsOnEnableTest, DestroyedEntriesAndAnEmptyListAreSkipped) {
    engine::Object::Destroy(a);
    Step();
    owner->SetActive(true);
    EXPECT_TRUE(b->activeSelf());
    auto* empty = Create("Empty")->AddComponent<ActivateObjectsOnEnable>();
    empty->SetEnabled(false);
    empty->SetEnabled(true);
    Step();
}

TEST_F(ActivateObjectsOnEnableTest, ReadFromSceneDataWithBindableMethods) {
    engine::Scene* scene = LoadSceneJson(nlohmann::json::parse(R"({"objects": [
        {"id": "x", "name": "X", "active": false},
        {"id": "y", "name": "Y", "active": false},
        {"name": "Switch", "components": [{"type": "ActivateObjectsOnEnable", "objects": [{"ref": "x"}, {"ref": "y"}],
          "activateManually": true}]}
    ]})"));
    // Find() sees active objects only.
    auto named = [scene](const std::string& n) -> engine::GameObject* {
        for (engine::GameObject* go : scene->GetAllGameObjects())
            if (go->name() == n) return go;
        return nullptr;
    };
    engine::GameObject* x = named("X");
    engine::GameObject* y = named("Y");
    ASSERT_TRUE(x && y);
    EXPECT_FALSE(x->activeSelf()) << "manual: loading changes nothing";
    auto* sw = rt().Find("Switch")->GetComponent<ActivateObjectsOnEnable>();
    // The method is looked up by its registered name and then called on the component, so this
    // fails if the name is not registered, even when the C++ method works.
    engine::Registry::Instance().FindMethod(*sw, "ActivateObjects")(sw);
    EXPECT_TRUE(x->activeSelf());
    EXPECT_TRUE(y->activeSelf());
    engine::Registry::Instance().FindMethod(*sw, "DeactivateObjects")(sw);
    EXPECT_FALSE(y->activeSelf());
}

} // namespace
