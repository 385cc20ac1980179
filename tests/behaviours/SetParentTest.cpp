/*
 * Runs two behaviours that change an object's parent and checks hierarchy and world pose
 * afterwards. A catcher with a collider and a rigidbody takes objects of its layer that touch it
 * as children, which shows after a Step; the other behaviour moves its own object to the top level
 * when it becomes enabled, which shows right after the call. Both are driven from code and from
 * scene JSON.
 */
#include <gtest/gtest.h>

#include "BehavioursFixture.h"
#include "behaviours/SetParentOnCollided.h"
#include "behaviours/SetParentOnEnable.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace {

// The axis is normalized because angleAxis expects a unit vector and callers pass ones like {1, 1,
// 0}, whose length is about 1.41. A zero axis has no direction and must not be passed.
glm::quat Turn(float degrees, glm::vec3 axis) {
    return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

void ExpectNear(const glm::vec3& a, const glm::vec3& b, const char* what) {
    EXPECT_LT(glm::distance(a, b), 1e-4f) << what << ": (" << a.x << ", " << a.y << ", " << a.z << ")";
}

class SetParentOnCollidedTest : public behaviours_test::BehavioursFixture {
protected:
    SetParentOnCollidedTest() {
        // The catcher and the scene JSON refer to this layer by name, the balls by the number 9.
        engine::Layers::SetName(9, "Toys");
        catcher = Create("Box");
        // The turn and the scale of 2 make local and world values differ, so a catch that kept the
        // local pose would fail the checks.
        catcher->transform()->SetPositionAndRotation({0, 0, 0}, Turn(30, {0, 1, 0}));
        catcher->transform()->SetLocalScale({2, 2, 2});
        catcher->AddComponent<engine::SphereCollider>()->radius = 0.5f; // world radius 1
        catcher->AddComponent<engine::Rigidbody>();
        catch_ = catcher->AddComponent<SetParentOnCollided>();
        catch_->SetCollisionLayer("Toys");
        lid = Create("Lid", catcher->transform()); // a child from the start
    }
    engine::GameObject* Ball(const std::string& name, int layer, glm::vec3 at) {
        engine::GameObject* b = Create(name);
        b->SetLayer(layer);
        b->transform()->SetPositionAndRotation(at, Turn(70, {1, 1, 0}));
        b->AddComponent<engine::SphereCollider>()->radius = 0.25f;
        return b;
    }
    engine::GameObject* catcher = nullptr;
    SetParentOnCollided* catch_ = nullptr;
    engine::GameObject* lid = nullptr;
};

TEST_F(SetParentOnCollidedTest, CatchesObjectsOfItsLayerKeepingTheirWorldPose) {
    engine::GameObject* toy = Ball("Toy", 9, {5, 0, 0});
    engine::GameObject* rock = Ball("Rock", 0, {-5, 0, 0});
    Step();
    EXPECT_EQ(toy->transform()->parent(), nullptr);
    // The spheres overlap when their centres are closer than 1 + 0.25 = 1.25. Here the distance is
    // sqrt(1.21 + 0.04), about 1.12, and the rock mirrors it, so just the layer differs.
    toy->transform()->SetPosition({1.1f, 0.2f, 0});
    rock->transform()->SetPosition({-1.1f, 0.2f, 0});
    const glm::quat toyTurn = toy->transform()->rotation();
    Step();
    ASSERT_EQ(toy->transform()->parent(), catcher->transform());
    EXPECT_EQ(rock->transform()->parent(), nullptr) << "another layer is not caught";
    ExpectNear(toy->transform()->position(), {1.1f, 0.2f, 0}, "world position kept");
    // A quaternion and its negative are the same rotation, hence the absolute value; 1 means
    // equal.
    EXPECT_GT(std::abs(glm::dot(toy->transform()->rotation(), toyTurn)), 0.99999f) << "world rotation kept";
    ExpectNear(toy->transform()->lossyScale(), {1, 1, 1}, "world scale kept");

    // Carried along from now on.
    catcher->transform()->SetPosition({0, 3, 0});
    Step();
    ExpectNear(toy->transform()->position(), {1.1f, 3.2f, 0}, "moves with the catcher");
}

TEST_F(SetParentOnCollidedTest, DisablingHidesEverythingItHolds) {
    engine::GameObject* toy = Ball("Toy", 9, {0.5f, 0, 0});
    Step();
    ASSERT_EQ(toy->transform()->parent(), catcher->transform());
    catch_->SetEnabled(false);
    // Read without a Step in between: the hiding has to happen within SetEnabled itself.
    EXPECT_FALSE(toy->activeSelf());
    EXPECT_FALSE(lid->activeSelf()) << "children from the start too";
    EXPECT_EQ(catcher->transform()->childCount(), 2) << "hidden, not dropped";
}

TEST_F(SetParentOnCollidedTest, ALayerNameThatNamesNoLayerCatchesNothing) {
    catch_->SetCollisionLayer("Nope");
    engine::GameObject* toy = Ball("Toy", 9, {0.5f, 0, 0});
    // Layer 0 is tried as well, so that an unknown name cannot quietly stand for the default
    // layer.
    engine::GameObject* plain = Ball("Plain", 0, {-0.5f, 0, 0});
    Step(3);
    EXPECT_EQ(toy->transform()->parent(), nullptr);
    EXPECT_EQ(plain->transform()->parent(), nullptr);
}

TEST_F(SetParentOnCollidedTest, AnObjectCarryingTheCatcherIsNotCaught) {
    // The tray meets the other conditions for a catch, being on layer 9 and overlapping. Taking it
    // would make the catcher the parent of its own parent.
    engine::GameObject* tray = Ball("Tray", 9, {0.5f, 0, 0});
    tray->AddComponent<engine::Rigidbody>();
    catcher->transform()->SetParent(tray->transform(), true);
    Step(2);
    EXPECT_EQ(catcher->transform()->parent(), tray->transform());
    EXPECT_EQ(tray->transform()->parent(), nullptr);
}

TEST_F(SetParentOnCollidedTest, LayerNameFromSceneData) {
    LoadSceneJson(nlohmann::json::parse(R"({"objects": [
        {"name": "Basket", "components": [{"type": "SphereCollider", "radius": 1}, {"type": "Rigidbody"},
          {"type": "SetParentOnCollided", "collisionLayer": "Toys"}]},
        {"name": "Duck", "layer": 9, "transform": {"position": [0.5, 0, 0]}, "components": [{"type": "SphereCollider"}]}
    ]})"));
    Step();
    EXPECT_EQ(rt().Find("Duck")->transform()->parent(), rt().Find("Basket")->transform());
}

class SetParentOnEnableTest : public behaviours_test::BehavioursFixture {};

TEST_F(SetParentOnEnableTest, LeavesItsParentKeepingItsWorldPoseEachTimeItIsEnabled) {
    engine::GameObject* holder = Create("Holder");
    holder->transform()->SetPositionAndRotation({4, 0, 0}, Turn(90, {0, 0, 1}));
    holder->transform()->SetLocalScale({3, 3, 3});
    engine::GameObject* leaf = Create("Leaf", holder->transform());
    leaf->transform()->SetLocalPosition({1, 0, 0});
    // Inactive before the behaviour is added, so that the pose can be read while the leaf still
    // hangs under the holder.
    leaf->SetActive(false);
    auto* leave = leaf->AddComponent<SetParentOnEnable>();
    // Local (1, 0, 0) is scaled to (3, 0, 0), turned to (0, 3, 0) and moved to (4, 3, 0).
    const glm::vec3 world = leaf->transform()->position();
    const glm::quat turn = leaf->transform()->rotation();
    leaf->SetActive(true);
    EXPECT_EQ(leaf->transform()->parent(), nullptr);
    ExpectNear(leaf->transform()->position(), world, "world position kept");
    EXPECT_GT(std::abs(glm::dot(leaf->transform()->rotation(), turn)), 0.99999f);
    ExpectNear(leaf->transform()->lossyScale(), {3, 3, 3}, "world scale kept");

    // The second round toggles the component instead of the object, the other way to become
    // enabled.
    leaf->transform()->SetParent(holder->transform(), true);
    leave->SetEnabled(false);
    EXPECT_EQ(leaf->transform()->parent(), holder->transform()) << "disabling does nothing";
    leave->SetEnabled(true);
    EXPECT_EQ(leaf->transform()->parent(), nullptr);
}

TEST_F(SetParentOnEnableTest, LoadedUnderAParentItStartsAtTheTopLevel) {
    LoadSceneJson(nlohmann::json::parse(R"({"objects": [
        {"name": "Shelf", "transform": {"position": [0, 2, 0]}, "children": [
          {"name": "Cup", "transform": {"position": [1, 0, 0]}, "components": [{"type": "SetParentOnEnable"}]}]}
    ]})"));
    // No Step is needed, as loading has already enabled the cup. Its place is (0, 2, 0) + (1, 0,
    // 0).
    engine::GameObject* cup = rt().Find("Cup");
    EXPECT_EQ(cup->transform()->parent(), nullptr);
    ExpectNear(cup->transform()->position(), {1, 2, 0}, "world position kept");
}

} // namespace
