/*
 * Eases one object towards another frame by frame and checks the path it takes, its timed
 * switch-off, the pose it restores and how it loads from scene JSON. The fixture supplies a
 * follower to be moved and a leader to be followed, while the component itself sits on a third
 * object. Steps of the fixture's clock drive the motion, and the results are read back from the
 * two transforms. The order of setup matters: the target pose that is restored later is the one
 * found at creation, so a test chooses whether to fill in obj and target before or after that
 * moment.
 */
#include <gtest/gtest.h>

#include "MotionFixture.h"
#include "motion/SetOrientation.h"
#include "platform/core/ContentError.h"
#include "platform/core/Registry.h"

namespace {

class SetOrientationTest : public motion_test::MotionFixture {
protected:
    // The follower stays at its default pose, so the leader at (1, 2, 3) with a 30 degree yaw
    // gives both position and rotation a distance to cover.
    SetOrientationTest() {
        follower = Create("Follower");
        leader = Create("Leader");
        leader->transform()->SetPositionAndRotation({1, 2, 3}, Yaw(30));
    }
    // Adds the component with obj and target set before its creation runs, as a scene load does.
    SetOrientation* Add(engine::GameObject* host) {
        // An inactive host holds back the component's creation until SetActive(true). Were the
        // host active, creation would run inside AddComponent, before obj and target are set, and
        // no target pose would be saved.
        host->SetActive(false);
        auto* so = host->AddComponent<SetOrientation>();
        so->obj = follower->transform();
        so->target = leader->transform();
        host->SetActive(true);
        return so;
    }
    engine::GameObject* follower = nullptr;
    engine::GameObject* leader = nullptr;
};

TEST_F(SetOrientationTest, FollowsTheTargetSmoothlyWithAUnitRotation) {
    SetOrientation* so = Add(Create("Rig"));
    Step();
    const glm::vec3 p1 = follower->transform()->position();
    EXPECT_GT(p1.z, 0.0f);
    EXPECT_LT(p1.z, 1.0f) << "smoothed, not a jump";
    // Five seconds is long enough for the easing to settle, so the remaining error may be compared
    // with small limits instead of exact values.
    StepSeconds(5.0f);
    EXPECT_LT(glm::distance(follower->transform()->position(), glm::vec3(1, 2, 3)), 1e-3f);
    EXPECT_LT(AngleBetween(follower->transform()->rotation(), Yaw(30)), 0.1f);
    EXPECT_NEAR(glm::length(follower->transform()->rotation()), 1.0f, 1e-5f);
    EXPECT_TRUE(so->enabled()) << "no automatic switch-off unless asked";
}

// A quarter-second step makes the clock exact: 8 frames are exactly 2 seconds.
TEST_F(SetOrientationTest, SwitchesOffInTheFirstFrameReachingTheDurationAndPutsTheTargetBack) {
    dt = 0.25f;
    SetOrientation* so = Add(Create("Rig"));
    so->autoDisable = true;
    so->autoDisableDuration = 2.0f;
    // The leader now differs from its pose at creation, (1, 2, 3) with yaw 30. Only because of
    // this can the later checks tell a restored pose from one that was left alone.
    leader->transform()->SetPositionAndRotation({-5, 0, 0}, Yaw(-80)); // moved after creation
    Step(7);
    EXPECT_TRUE(so->enabled());
    // Seven frames of 0.25 s add up to 1.75 s, still short of 2. The eighth brings the clock to
    // exactly 2.0, which counts as reached, and the timer reads 0 again after the switch-off.
    EXPECT_FLOAT_EQ(so->Timer(), 1.75f);
    const glm::vec3 beforeLast = follower->transform()->position();
    Step();
    EXPECT_FALSE(so->enabled());
    EXPECT_EQ(so->Timer(), 0.0f);
    EXPECT_EQ(leader->transform()->position(), glm::vec3(1, 2, 3)) << "pose from creation";
    EXPECT_LT(AngleBetween(leader->transform()->rotation(), Yaw(30)), 1e-3f);
    const glm::vec3 left = follower->transform()->position();
    EXPECT_NE(left, beforeLast) << "the last frame still moved obj";
    Step(4);
    EXPECT_EQ(follower->transform()->position(), left) << "obj stays where it was";
}

TEST_F(SetOrientationTest, WithoutResetTheTargetStaysWhereItWasMoved) {
    SetOrientation* so = Add(Create("Rig"));
    so->resetTargetOnDisable = false;
    leader->transform()->SetPosition({7, 7, 7});
    Step();
    // Switching off by hand takes the same restoring path as the timed switch-off, so
    // resetTargetOnDisable has to be respected here as well.
    so->SetEnabled(false);
    EXPECT_EQ(leader->transform()->position(), glm::vec3(7, 7, 7));
}

TEST_F(SetOrientationTest, ATargetGivenAfterCreationHasNoSavedPoseToRestore) {
    engine::GameObject* rig = Create("Rig");
    auto* so = rig->AddComponent<SetOrientation>(); // created with nothing set
    so->obj = follower->transform();
    so->target = leader->transform();
    Step();
    // Nothing was saved at creation because target was still null. Restoring regardless would
    // overwrite the leader with an empty pose, so the leader must keep (1, 2, 3) and yaw 30.
    so->SetEnabled(false);
    EXPECT_EQ(leader->transform()->position(), glm::vec3(1, 2, 3));
    EXPECT_LT(AngleBetween(leader->transform()->rotation(), Yaw(30)), 1e-3f)
        << "not collapsed to a zero rotation";
}

TEST_F(SetOrientationTest, ReEnablingSeedsFromTheCurrentPoseButKeepsTheVelocity) {
    SetOrientation* so = Add(Create("Rig"));
    Step(10); // under way towards (1, 2, 3)
    so->SetEnabled(false);
    // The move happens while the component is off. If the smoother kept its own last position, the
    // next frame would jump back to the old path instead of starting at z = -4.
    follower->transform()->SetPosition({0, 0, -4});
    so->SetEnabled(true);

    // A fresh follower starting at the same place, with no velocity yet.
    engine::GameObject* twin = Create("Twin");
    twin->transform()->SetPosition({0, 0, -4});
    engine::GameObject* rig2 = Create("Rig2");
    // The second rig repeats the deferred creation by hand because Add always uses the fixture's
    // follower. Both followers then start from the same place towards the same leader and differ
    // only in the velocity carried over.
    rig2->SetActive(false);
    auto* fresh = rig2->AddComponent<SetOrientation>();
    fresh->obj = twin->transform();
    fresh->target = leader->transform();
    rig2->SetActive(true);

    Step();
    const glm::vec3 moved = follower->transform()->position();
    EXPECT_GT(moved.z, -4.0f) << "starts from where obj is now";
    EXPECT_LT(moved.z, 0.0f);
    EXPECT_GT(moved.z, twin->transform()->position().z) << "the old velocity carries it further";
}

TEST_F(SetOrientationTest, ASignFlippedTargetNeverGivesObjABrokenRotation) {
    const glm::quat q = glm::angleAxis(glm::radians(40.0f), glm::vec3(0, 1, 0));
    follower->transform()->SetRotation(q);
    // Blending q to -q component by component passes close to zero length. Each frame must
    // therefore show a unit rotation that stays near q, not just the last one.
    leader->transform()->SetRotation(-q); // the same rotation, every sign flipped
    Add(Create("Rig"));
    for (int i = 0; i < 120; ++i) {
        Step();
        const glm::quat r = follower->transform()->rotation();
        ASSERT_NEAR(glm::length(r), 1.0f, 1e-4f) << "frame " << i;
        ASSERT_LT(AngleBetween(r, q), 0.5f) << "frame " << i;
    }
}

TEST_F(SetOrientationTest, DirectChangeJumpsAtOnceWhenBothAreSet) {
    SetOrientation* so = Add(Create("Rig"));
    so->DirectChange();
    EXPECT_EQ(follower->transform()->position(), glm::vec3(1, 2, 3));
    EXPECT_LT(AngleBetween(follower->transform()->rotation(), Yaw(30)), 1e-3f);
    // With target missing, DirectChange must leave obj alone, so the position set on the next line
    // has to survive the call.
    so->target = nullptr;
    follower->transform()->SetPosition({0, 0, 0});
    so->DirectChange();
    EXPECT_EQ(follower->transform()->position(), glm::vec3(0));
}

TEST_F(SetOrientationTest, SmoothTimesComeFromSceneData) {
    LoadSceneJson(nlohmann::json::parse(R"({"objects": [
        {"id": "a", "name": "A"},
        {"id": "b", "name": "B", "transform": {"position": [0, 0, 10]}},
        {"name": "Rig", "components": [{"type": "SetOrientation", "obj": {"ref": "a"}, "target": {"ref": "b"},
          "positionSmoothers": {"smoothTime": 0.0}, "rotationSmoothers": {"smoothTime": 1.5},
          "autoDisable": true, "autoDisableDuration": 3, "resetTargetOnDisable": false}]}
    ]})"));
    auto* so = rt().Find("Rig")->GetComponent<SetOrientation>();
    ASSERT_NE(so, nullptr);
    EXPECT_EQ(so->positionSmoothers.SmoothTime(), 0.0f);
    EXPECT_EQ(so->rotationSmoothers.SmoothTime(), 1.5f);
    EXPECT_TRUE(so->autoDisable);
    EXPECT_EQ(so->autoDisableDuration, 3.0f);
    EXPECT_FALSE(so->resetTargetOnDisable);
    Step();
    EXPECT_NEAR(rt().Find("A")->transform()->position().z, 10.0f, 1e-3f) << "smooth time 0: almost at once";

    auto& reg = engine::Registry::Instance();
    // The method must be found by its name in the registry, since scene data can refer to methods
    // only by text.
    EXPECT_TRUE(static_cast<bool>(reg.FindMethod(*so, "DirectChange")));

    // A smoother carries only its smooth time; anything else is refused, naming the field.
    try {
        LoadSceneJson(nlohmann::json::parse(R"({"objects": [{"name": "Bad", "components": [
            {"type": "SetOrientation", "positionSmoothers": {"smoothTime": 1, "velocity": [1, 0, 0]}}]}]})"),
                      "Bad");
        // FAIL returns from the test without throwing, so the handler below sees nothing but the
        // error raised by the load.
        FAIL() << "expected a content error";
    } catch (const engine::ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("velocity"), std::string::npos) << e.what();
    }
}

} // namespace
