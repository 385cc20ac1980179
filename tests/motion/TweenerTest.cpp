/*
 * Drives a component that moves, turns and scales its own object towards a target, and checks both
 * the motion and the two flags that report arrival. In a frame each part covers a share of the
 * remaining way given by its speed times the frame length, and the position and rotation parts
 * then recompute their flags. UpdateTarget sets the target and clears both flags, so a test that
 * presets a flag must do so after that call. Parameterised tests cover the limits: large and
 * negative speeds, arrival distances and small angles.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "MotionFixture.h"
#include "motion/Tweener.h"
#include "platform/core/ContentError.h"
#include "platform/core/Registry.h"

namespace {

using Brightfen::Utility::Tweener;

class TweenerTest : public motion_test::MotionFixture {
protected:
    // The component starts without a target, so nothing moves until a test calls UpdateTarget.
    TweenerTest() {
        mover = Create("Mover");
        goal = Create("Goal");
        tweener = mover->AddComponent<Tweener>();
    }
    engine::GameObject* mover = nullptr;
    engine::GameObject* goal = nullptr;
    Tweener* tweener = nullptr;
};

TEST_F(TweenerTest, WithoutATargetNothingMovesAndTheFlagsStay) {
    mover->transform()->SetPosition({1, 2, 3});
    Step(10);
    EXPECT_EQ(mover->transform()->position(), glm::vec3(1, 2, 3));
    EXPECT_FALSE(tweener->finishedTweening);
    EXPECT_FALSE(tweener->finishedRotating);

    // A target that is destroyed counts as unset: the flags keep what they had.
    tweener->UpdateTarget(goal->transform());
    // The mover already stands at (1, 2, 3), so one step is enough to raise the flag without any
    // motion.
    goal->transform()->SetPosition({1, 2, 3});
    Step();
    ASSERT_TRUE(tweener->finishedTweening);
    engine::Object::Destroy(goal);
    Step();
    // This is far from where the goal stood. Had the flag been recomputed against the old place it
    // would turn false, so a flag that stays true shows that no update ran.
    mover->transform()->SetPosition({5, 5, 5});
    Step(3);
    EXPECT_EQ(mover->transform()->position(), glm::vec3(5, 5, 5));
    EXPECT_TRUE(tweener->finishedTweening);
}

TEST_F(TweenerTest, DefaultSpeedCoversOneSixthPerFrameAtSixtyFrames) {
    tweener->UpdateTarget(goal->transform());
    goal->transform()->SetPosition({6, 0, 0});
    goal->transform()->SetLocalScale({7, 1, 1});
    Step();
    // A sixth of 6 is 1, and the scale goes from 1 to 1 + 6/6 = 2. The second frame covers a sixth
    // of the 5 that are left, not another whole unit.
    EXPECT_NEAR(mover->transform()->position().x, 1.0f, 1e-5f);
    EXPECT_NEAR(mover->transform()->localScale().x, 2.0f, 1e-5f);
    Step();
    EXPECT_NEAR(mover->transform()->position().x, 1.0f + 5.0f / 6.0f, 1e-5f);
    EXPECT_FALSE(tweener->finishedTweening);
    // The distance shrinks by 5/6 a frame and never reaches zero by itself. From 6 it drops below
    // 0.01 after 36 frames, well inside the limit of 200.
    ASSERT_TRUE(StepUntil([&] { return tweener->finishedTweening; }, 200));
    EXPECT_LT(glm::distance(mover->transform()->position(), goal->transform()->position()), 0.01f);
}

struct SnapCase {
    float speed;
    float dt;
    glm::vec3 start;
    glm::vec3 end;
};

class TweenerSnap : public TweenerTest, public ::testing::WithParamInterface<SnapCase> {};

TEST_P(TweenerSnap, AFrameWithFactorAtLeastOneLandsOnTheTarget) {
    // The products of speed and frame length in the list are 1, about 16.7, 1 and 5. Without a cap
    // at 1, a factor of 5 would carry the object four times the distance beyond its target.
    dt = GetParam().dt;
    tweener->SetSpeed(GetParam().speed);
    tweener->SetRotationSpeed(GetParam().speed);
    tweener->SetScaleSpeed(GetParam().speed);
    tweener->UpdateTarget(goal->transform());
    mover->transform()->SetPosition(GetParam().start);
    mover->transform()->SetLocalScale(GetParam().start);
    goal->transform()->SetPositionAndRotation(GetParam().end, Yaw(70));
    goal->transform()->SetLocalScale(GetParam().end);
    Step();
    // Exact equality is intended: at a factor of 1 or more the result must be the target's own
    // value, not a sum that lands near it.
    EXPECT_EQ(mover->transform()->position(), GetParam().end);
    EXPECT_EQ(mover->transform()->localScale(), GetParam().end);
    EXPECT_LT(AngleBetween(mover->transform()->rotation(), Yaw(70)), 1e-3f);
    EXPECT_TRUE(tweener->finishedTweening) << "in the same frame";
    EXPECT_TRUE(tweener->finishedRotating);
}

INSTANTIATE_TEST_SUITE_P(
    Factors, TweenerSnap,
    ::testing::Values(SnapCase{60.0f, 1.0f / 60.0f, {0, 0, 0}, {3, -4, 12}},
                      SnapCase{1000.0f, 1.0f / 60.0f, {0, 0, 0}, {3, -4, 12}},
                      SnapCase{10.0f, 0.1f, {0, 0, 0}, {3, -4, 12}},
                      SnapCase{10.0f, 0.5f, {0, 0, 0}, {3, -4, 12}},
                      // p + (q - p) rounds off q for these: the snap must still be exact.
                      SnapCase{60.0f, 1.0f / 60.0f, {-3, -3, -3}, {0.1f, 0.3f, -0.7f}},
                      SnapCase{10.0f, 0.5f, {-3, -3, -3}, {0.1f, 0.3f, -0.7f}}));

// A case states whether the flag is raised although the object stands still, since arrival depends
// on distance and not on movement.
struct StillCase {
    float speed;
    float startX; // distance to the target at x = 0
    bool arrived;
};

class TweenerStill : public TweenerTest, public ::testing::WithParamInterface<StillCase> {};

// A negative speed used as it is would push the object away from its target. It must act like 0,
// while a start at 0.005 still counts as arrived because it is under 0.01.
TEST_P(TweenerStill, SpeedZeroOrNegativeNeverMoves) {
    tweener->SetSpeed(GetParam().speed);
    tweener->UpdateTarget(goal->transform());
    mover->transform()->SetPosition({GetParam().startX, 0, 0});
    Step(30);
    EXPECT_EQ(mover->transform()->position().x, GetParam().startX);
    EXPECT_EQ(tweener->finishedTweening, GetParam().arrived);
}

INSTANTIATE_TEST_SUITE_P(Speeds, TweenerStill,
                         ::testing::Values(StillCase{0.0f, 1.0f, false}, StillCase{-5.0f, 1.0f, false},
                                           StillCase{0.0f, 0.005f, true}, StillCase{-5.0f, 0.005f, true},
                                           StillCase{0.0f, 0.0f, true}));

struct ThresholdCase {
    bool overrideSensitivity;
    float sensitivity;
    float distance;
    bool arrived;
};

class TweenerThreshold : public TweenerTest, public ::testing::WithParamInterface<ThresholdCase> {};

TEST_P(TweenerThreshold, ArrivalIsStrictlyCloserThanTheThreshold) {
    const ThresholdCase c = GetParam();
    tweener->overrideSensitivity = c.overrideSensitivity;
    tweener->sensitivity = c.sensitivity;
    // Speed 0 holds the mover in place, so the distance under test is exactly the one given in the
    // case and no step shortens it first.
    tweener->SetSpeed(0.0f);
    tweener->UpdateTarget(goal->transform());
    mover->transform()->SetPosition({c.distance, 0, 0});
    Step();
    EXPECT_EQ(tweener->finishedTweening, c.arrived) << "distance " << c.distance;
}

// The comparison is strict: 0.5 away with a sensitivity of 0.5 has not arrived, while 0.25 has.
// With a sensitivity of 0 even a distance of 0 fails, because 0 is not less than 0.
INSTANTIATE_TEST_SUITE_P(
    Distances, TweenerThreshold,
    ::testing::Values(ThresholdCase{false, 5.0f, 0.01f, false},  // exactly the fixed 0.01: not arrived
                      ThresholdCase{false, 5.0f, 0.0099f, true}, // sensitivity unused without the override
                      ThresholdCase{false, 5.0f, 1.0f, false}, ThresholdCase{true, 0.5f, 0.5f, false},
                      ThresholdCase{true, 0.5f, 0.25f, true}, ThresholdCase{true, 0.0f, 0.0f, false}));

TEST_F(TweenerTest, SensitivityZeroNeverArrivesEvenOnTheTarget) {
    tweener->overrideSensitivity = true;
    tweener->sensitivity = 0.0f;
    tweener->SetSpeed(60.0f); // lands exactly on the target every frame
    tweener->UpdateTarget(goal->transform());
    goal->transform()->SetPosition({1, 1, 1});
    // Twenty frames on the exact target give the flag every chance to rise, but no distance is
    // below 0.
    Step(20);
    EXPECT_EQ(mover->transform()->position(), glm::vec3(1, 1, 1));
    EXPECT_FALSE(tweener->finishedTweening);
}

struct AngleCase {
    float degrees;
    bool arrived;
};

class TweenerAngle : public TweenerTest, public ::testing::WithParamInterface<AngleCase> {};

// Rotation speed 0: the object keeps its rotation and only the arrival test runs. Anything closer
// than about 0.16 degrees has a half-angle cosine above 0.999999 and counts as no turn at all.
TEST_P(TweenerAngle, RemainingAngleAgainstTheArrivalTest) {
    tweener->SetRotationSpeed(0.0f);
    tweener->UpdateTarget(goal->transform());
    mover->transform()->SetRotation(Yaw(GetParam().degrees));
    Step();
    EXPECT_EQ(tweener->finishedRotating, GetParam().arrived) << GetParam().degrees << " degrees";
}

// The limit falls between 0.15 and 0.2 degrees. The cosine of 0.075 degrees is about 0.9999991,
// above 0.999999, while that of 0.1 degrees is about 0.9999985, below it. The -30 case shows that
// the direction of the turn does not hide the remaining angle.
INSTANTIATE_TEST_SUITE_P(Angles, TweenerAngle,
                         ::testing::Values(AngleCase{0.0f, true}, AngleCase{0.01f, true},
                                           AngleCase{0.15f, true}, AngleCase{0.2f, false},
                                           AngleCase{1.0f, false}, AngleCase{-30.0f, false}));

TEST_F(TweenerTest, TheNegatedQuaternionIsTheSameRotation) {
    tweener->SetRotationSpeed(0.0f);
    tweener->UpdateTarget(goal->transform());
    const glm::quat q = glm::angleAxis(glm::radians(50.0f), glm::normalize(glm::vec3(1, 2, 3)));
    mover->transform()->SetRotation(q);
    // The dot product of q and -q is -1, so the arrival test has to ignore its sign. Otherwise
    // this pair would look as far apart as two rotations can be.
    goal->transform()->SetRotation(-q);
    Step();
    EXPECT_TRUE(tweener->finishedRotating);
}

TEST_F(TweenerTest, RotationTurnsTowardsTheTargetAndArrives) {
    tweener->UpdateTarget(goal->transform());
    goal->transform()->SetRotation(Yaw(120));
    Step();
    const float first = AngleBetween(mover->transform()->rotation(), Yaw(120));
    EXPECT_LT(first, 120.0f);
    // The first frame must turn by more than 0 but less than 30 of the 120 degrees, so it neither
    // stands still nor snaps.
    EXPECT_GT(first, 90.0f);
    EXPECT_NEAR(glm::length(mover->transform()->rotation()), 1.0f, 1e-5f);
    ASSERT_TRUE(StepUntil([&] { return tweener->finishedRotating; }, 300));
    // The limit is 0.2 and not 0 because arrival is reported once roughly 0.16 degrees are left.
    EXPECT_LT(AngleBetween(mover->transform()->rotation(), Yaw(120)), 0.2f);
}

TEST_F(TweenerTest, SwitchedOffStepsLeaveTheirFlagsAlone) {
    tweener->position = false;
    tweener->rotation = false;
    tweener->UpdateTarget(goal->transform());
    // Set after UpdateTarget, which would clear them. The goal is then moved 4 units and 90
    // degrees away, so any recomputation would turn these flags false.
    tweener->finishedTweening = true; // as a scene file could set them
    tweener->finishedRotating = true;
    goal->transform()->SetPositionAndRotation({4, 0, 0}, Yaw(90));
    goal->transform()->SetLocalScale({3, 3, 3});
    Step(200);
    EXPECT_EQ(mover->transform()->position(), glm::vec3(0));
    EXPECT_EQ(mover->transform()->rotation(), glm::quat(1, 0, 0, 0));
    EXPECT_TRUE(tweener->finishedTweening) << "no position step ran to recompute it";
    EXPECT_TRUE(tweener->finishedRotating);
    EXPECT_NEAR(mover->transform()->localScale().x, 3.0f, 1e-4f)
        << "scale still approaches, reporting nothing";
}

TEST_F(TweenerTest, WorldPoseAndLocalScaleUnderScaledMovedParents) {
    engine::GameObject* parentA = Create("A");
    parentA->transform()->SetPositionAndRotation({10, 0, 0}, Yaw(90));
    parentA->transform()->SetLocalScale({2, 2, 2});
    // The false argument keeps the local pose, so the mover is really carried along by its moved,
    // turned and scaled parent.
    mover->transform()->SetParent(parentA->transform(), false);
    engine::GameObject* parentB = Create("B");
    parentB->transform()->SetLocalScale({5, 5, 5});
    goal->transform()->SetParent(parentB->transform(), false);
    goal->transform()->SetLocalPosition({1, 1, 1}); // world (5, 5, 5)
    goal->transform()->SetLocalScale({0.5f, 0.5f, 0.5f});
    tweener->SetSpeed(60.0f);
    tweener->SetScaleSpeed(60.0f);
    tweener->UpdateTarget(goal->transform());
    Step();
    const glm::vec3 p = mover->transform()->position();
    EXPECT_NEAR(p.x, 5.0f, 1e-4f);
    EXPECT_NEAR(p.y, 5.0f, 1e-4f);
    EXPECT_NEAR(p.z, 5.0f, 1e-4f);
    EXPECT_TRUE(tweener->finishedTweening);
    // The goal's world scale is 5 * 0.5 = 2.5. Matching that under a parent of scale 2 would need
    // a local scale of 1.25, so 0.5 shows that local values are copied.
    EXPECT_EQ(mover->transform()->localScale(), glm::vec3(0.5f)) << "local on both sides, not world";
}

TEST_F(TweenerTest, AMovingTargetIsFollowedAndArrivalCanBeLost) {
    tweener->UpdateTarget(goal->transform());
    goal->transform()->SetPosition({2, 0, 0});
    ASSERT_TRUE(StepUntil([&] { return tweener->finishedTweening; }, 300));
    goal->transform()->SetPosition({2, 3, 0});
    Step();
    // The flag is worked out anew in each frame and does not latch. One frame covers 3/6 = 0.5 of
    // the new distance and leaves 2.5, far above the threshold.
    EXPECT_FALSE(tweener->finishedTweening);
    EXPECT_NEAR(mover->transform()->position().y, 0.5f, 1e-4f);
    ASSERT_TRUE(StepUntil([&] { return tweener->finishedTweening; }, 300));
    EXPECT_NEAR(mover->transform()->position().y, 3.0f, 0.01f);
}

TEST_F(TweenerTest, DisablingFreezesAndEnablingAgainKeepsTheOldFlagUntilUpdateTarget) {
    tweener->UpdateTarget(goal->transform());
    goal->transform()->SetPosition({1, 0, 0});
    ASSERT_TRUE(StepUntil([&] { return tweener->finishedTweening; }, 300));
    tweener->SetEnabled(false);
    // The goal moves while the component is off, so the raised flag no longer describes the
    // distance. Neither switching off nor on corrects it.
    goal->transform()->SetPosition({9, 0, 0});
    const glm::vec3 frozen = mover->transform()->position();
    Step(5);
    EXPECT_EQ(mover->transform()->position(), frozen);
    EXPECT_TRUE(tweener->finishedTweening);

    tweener->SetEnabled(true);
    EXPECT_TRUE(tweener->finishedTweening) << "stale until the first update";
    // The same target is passed again on purpose: the call clears both flags even when the target
    // does not change. Code that waits for arrival should call it before it looks at the flags.
    tweener->UpdateTarget(goal->transform());
    EXPECT_FALSE(tweener->finishedTweening);
    EXPECT_FALSE(tweener->finishedRotating);
    Step();
    EXPECT_FALSE(tweener->finishedTweening);
    EXPECT_GT(mover->transform()->position().x, frozen.x);
}

TEST_F(TweenerTest, ReadFromSceneDataWithBindableSetters) {
    // The component loads switched off, so the loaded fields can be read before any update moves
    // the box. Fields left out, such as position, keep their defaults.
    LoadSceneJson(nlohmann::json::parse(R"({"objects": [
        {"id": "goal", "name": "Spot", "transform": {"position": [0, 0, 6]}},
        {"id": "box", "name": "Box", "components": [{"type": "Tweener", "id": "tw", "enabled": false,
          "target": {"ref": "goal"}, "speed": 2.5, "rotationSpeed": 4, "scaleSpeed": 0,
          "scaling": false, "overrideSensitivity": true, "sensitivity": 0.2}]}
    ]})"));
    engine::GameObject* box = rt().Find("Box");
    auto* tw = box->GetComponent<Tweener>();
    ASSERT_NE(tw, nullptr);
    EXPECT_FALSE(tw->enabled());
    EXPECT_EQ(tw->Target(), rt().Find("Spot")->transform());
    EXPECT_EQ(tw->Speed(), 2.5f);
    EXPECT_EQ(tw->RotationSpeed(), 4.0f);
    EXPECT_EQ(tw->ScaleSpeed(), 0.0f);
    EXPECT_FALSE(tw->scaling);
    EXPECT_TRUE(tw->position);
    EXPECT_EQ(tw->sensitivity, 0.2f);

    auto& reg = engine::Registry::Instance();
    // The setters are called by name with a boxed argument, as an event binding would do it. Speed
    // 60 gives a factor of 1, so the single step further down lands exactly on the goal.
    reg.FindMethodWithArg(*tw, "SetSpeed")(*tw, engine::MethodArg{60.0f});
    reg.FindMethodWithArg(*tw, "UpdateTarget")(*tw, engine::MethodArg{static_cast<engine::Object*>(box)});
    EXPECT_EQ(tw->Target(), box->transform()) << "an object stands for its transform";
    // The target is turned back to the goal, because the box has just been made its own target and
    // would otherwise never move.
    reg.FindMethodWithArg(*tw, "UpdateTarget")(
        *tw, engine::MethodArg{static_cast<engine::Object*>(rt().Find("Spot"))});
    tw->SetEnabled(true);
    Step();
    EXPECT_EQ(box->transform()->position(), glm::vec3(0, 0, 6));
    EXPECT_TRUE(tw->finishedTweening);

    // A string where a number belongs must stop the load with a content error and not fall back to
    // a default speed.
    EXPECT_THROW(
        LoadSceneJson(
            nlohmann::json::parse(
                R"({"objects": [{"name": "Bad", "components": [{"type": "Tweener", "speed": "fast"}]}]})"),
            "Bad"),
        engine::ContentError);
}

} // namespace
