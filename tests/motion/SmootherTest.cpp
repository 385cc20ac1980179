/*
 * Checks spring smoothers for floats, vectors, angles and quaternions against fixed numbers and
 * against each other. Each smoother holds a current value, a velocity and a smooth time, and a
 * call to Dampen moves the value towards the target by one frame, taking the frame length from the
 * shared Time::deltaTime. Results therefore depend on the calls made before, and a test must set
 * the delta time before it steps. Comparisons between two smoothers work by bringing both into the
 * same state and then changing one thing.
 */
#include <type_traits>
#include <utility>

#include <gtest/gtest.h>

#include "motion/Smoother1D.h"
#include "motion/Smoother2D.h"
#include "motion/Smoother3D.h"
#include "motion/Smoother4D.h"
#include "motion/SmootherAngle.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"

namespace {

// The smoothers read the frame's delta time themselves, from a runtime of the test's own.
class SmootherTest : public ::testing::Test {
protected:
    // Runs after the runtime member is constructed and before the test body, so half a second is
    // the step length unless a test writes its own value.
    void SetUp() override { engine::Time::deltaTime = 0.5f; }
    engine::Runtime runtime;
};

TEST_F(SmootherTest, OneDimensionalStepsMatchTheHandComputedSpring) {
    Smoother1D s(1.0f);
    // The steps cover about 26%, 45% and 51% of what remains: 2.63 of 10, then 3.30 of 7.37, then
    // 2.07 of 4.07. The share grows because velocity is carried from call to call; without it the
    // share would stay the same.
    const float expected[] = {2.633517f, 5.930120f, 8.001287f};
    for (float e : expected)
        EXPECT_NEAR(s.Dampen(10.0f), e, 1e-4f);
    EXPECT_NEAR(s.Current(), 8.001287f, 1e-4f);
    EXPECT_NEAR(s.Velocity(), 2.998070f, 1e-4f);
}

TEST_F(SmootherTest, DefaultSmoothTimeIsZeroAndReachesTheTargetAlmostAtOnce) {
    engine::Time::deltaTime = 1.0f / 60.0f;
    Smoother1D s;
    EXPECT_EQ(s.SmoothTime(), 0.0f);
    EXPECT_NEAR(s.Dampen(4.0f), 4.0f, 1e-3f);
}

TEST_F(SmootherTest, ModifiedSmoothTimeIsForOneCallOnly) {
    Smoother1D a(1.0f), quick(0.25f);
    EXPECT_EQ(a.Dampen(10.0f, 0.25f), quick.Dampen(10.0f));
    // The one-call time must not be stored, or later plain calls would go on using 0.25.
    EXPECT_EQ(a.SmoothTime(), 1.0f);
    // a and quick are now in the same state; the next plain step of a uses its stored time.
    Smoother1D withStoredTime = a;
    const float next = a.Dampen(10.0f);
    // Passing the stored time of 1 explicitly must equal passing nothing. The copy is needed
    // because each Dampen call changes the state it starts from.
    EXPECT_EQ(next, withStoredTime.Dampen(10.0f, 1.0f));
    EXPECT_NE(next, quick.Dampen(10.0f));
}

TEST_F(SmootherTest, SettingCurrentKeepsTheVelocity) {
    Smoother1D s(1.0f);
    s.Dampen(10.0f);
    const float velocity = s.Velocity();
    ASSERT_GT(velocity, 0.0f);
    s.SetCurrent(0.0f);
    EXPECT_EQ(s.Velocity(), velocity);
    // From rest at 0 the first step reaches 2.633517. Here the value is 0 again but the velocity
    // of the earlier step remains, so the result must be at least one unit further.
    EXPECT_GT(s.Dampen(10.0f), 2.633517f + 1.0f) << "the old velocity pushes harder than a fresh start";
}

TEST_F(SmootherTest, OvershootEndsOnTheTargetWithZeroVelocity) {
    // Build up speed, then stand just short of the target: the next step would pass it.
    Smoother1D s(1.0f);
    s.Dampen(10.0f);
    // The first step covered about 2.6 units, and now 0.1 is left. The stored velocity would carry
    // the value past 10, so it must stop on exactly 10 and drop the velocity, or the next step
    // would leave the target again.
    s.SetCurrent(9.9f);
    EXPECT_EQ(s.Dampen(10.0f), 10.0f);
    EXPECT_EQ(s.Velocity(), 0.0f);

    Smoother3D v(1.0f);
    const glm::vec3 target(10.0f, -2.0f, 0.5f);
    v.Dampen(target);
    // This point lies on the line from the start to the target with 1% of the way left, about
    // (9.9, -1.98, 0.495). The components move in different directions, so passing the target
    // cannot be judged by a simple greater-than on each.
    v.SetCurrent(target - 0.01f * (target - glm::vec3(0.0f)));
    EXPECT_EQ(v.Dampen(target), target);
    EXPECT_EQ(v.Velocity(), glm::vec3(0.0f));

    Smoother2D w(1.0f);
    w.Dampen(glm::vec2(-4.0f, 4.0f));
    w.SetCurrent(glm::vec2(-3.99f, 3.99f));
    EXPECT_EQ(w.Dampen(glm::vec2(-4.0f, 4.0f)), glm::vec2(-4.0f, 4.0f));
    EXPECT_EQ(w.Velocity(), glm::vec2(0.0f));
}

TEST_F(SmootherTest, ASmootherLeftAtTheTargetStaysThere) {
    Smoother3D v(0.5f);
    v.SetCurrent(glm::vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(v.Dampen(glm::vec3(1.0f, 2.0f, 3.0f)), glm::vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(v.Velocity(), glm::vec3(0.0f));
}

TEST_F(SmootherTest, VectorSmoothersMoveEachComponentWithOneSpring) {
    Smoother2D s2(1.0f);
    Smoother3D s3(1.0f);
    const glm::vec2 a = s2.Dampen(glm::vec2(10.0f, 0.0f));
    const glm::vec3 b = s3.Dampen(glm::vec3(0.0f, 0.0f, 10.0f));
    EXPECT_NEAR(a.x, 2.633517f, 1e-4f);
    EXPECT_EQ(a.y, 0.0f);
    EXPECT_NEAR(b.z, 2.633517f, 1e-4f);
    EXPECT_EQ(s3.Current(), b);
}

TEST_F(SmootherTest, AngleFrom350TowardsTenRisesThroughFullCircle) {
    engine::Time::deltaTime = 1.0f / 60.0f;
    SmootherAngle s(0.1f);
    // The short way from 350 to 10 is 20 degrees upwards, so the value ends at 370 and is not
    // wrapped back to 10. A plain float would fall by 340 instead.
    s.SetCurrent(350.0f);
    float previous = 350.0f;
    for (int i = 0; i < 300; ++i) {
        const float v = s.Dampen(10.0f);
        ASSERT_GE(v, previous - 1e-4f) << "turned the long way";
        previous = v;
    }
    EXPECT_NEAR(s.Current(), 370.0f, 1e-3f);
}

// The four names are one template: each runs the same spring on every component with the same handling
// of the stored and the one-call smooth time. (Within a half turn an angle moves as a plain float.)
template <class S> class SmootherNames : public SmootherTest {
protected:
    using Value = decltype(std::declval<S>().Current());
    static Value All(float x) { return Value(x); }
    // A float has no index operator, so index 0 stands for the value itself. The discarded branch
    // is not compiled for it, which keeps v[i] out of the float and angle cases.
    static float At(Value v, int i) {
        if constexpr (std::is_same_v<Value, float>)
            return i == 0 ? v : 0.0f;
        else
            return v[i];
    }
    // Gives 1, 2, 3 and 1 for the four types, counting on vectors being packed floats without
    // padding.
    static constexpr int kSize = static_cast<int>(sizeof(Value) / sizeof(float));
};

using SmootherTypes = ::testing::Types<Smoother1D, Smoother2D, Smoother3D, SmootherAngle>;
TYPED_TEST_SUITE(SmootherNames, SmootherTypes);

// Members of the fixture are reached through this-> because the base class depends on the type
// parameter. The target of 10 lies within a half turn of 0, so the angle type must give the same
// numbers as the float.
TYPED_TEST(SmootherNames, StepEveryComponentWithTheOneSpringAndTheirOwnTimes) {
    TypeParam fresh;
    EXPECT_EQ(fresh.SmoothTime(), 0.0f);
    EXPECT_EQ(fresh.Current(), this->All(0.0f));
    EXPECT_EQ(fresh.Velocity(), this->All(0.0f));

    TypeParam s(1.0f);
    const auto target = this->All(10.0f);
    for (float e : {2.633517f, 5.930120f, 8.001287f}) {
        const auto v = s.Dampen(target);
        for (int i = 0; i < this->kSize; ++i)
            EXPECT_NEAR(this->At(v, i), e, 1e-4f) << "component " << i;
    }
    for (int i = 0; i < this->kSize; ++i)
        EXPECT_NEAR(this->At(s.Velocity(), i), 2.998070f, 1e-4f);

    TypeParam a(1.0f), quick(0.25f);
    EXPECT_EQ(a.Dampen(target, 0.25f), quick.Dampen(target));
    EXPECT_EQ(a.SmoothTime(), 1.0f) << "the one-call time is not kept";
    TypeParam copy = a;
    EXPECT_EQ(a.Dampen(target), copy.Dampen(target, 1.0f));

    const auto velocity = a.Velocity();
    a.SetCurrent(this->All(1.0f));
    EXPECT_EQ(a.Current(), this->All(1.0f));
    EXPECT_EQ(a.Velocity(), velocity);
    a.SetSmoothTime(2.0f);
    EXPECT_EQ(a.SmoothTime(), 2.0f);
}

struct HalfTurnCase {
    float current;
    float target;
};

class AngleHalfTurn : public SmootherTest, public ::testing::WithParamInterface<HalfTurnCase> {};

// Both +180 and -180 describe the same remaining turn, so a rule has to pick one. From 0 towards
// -180 the value must rise, although plain subtraction would send it down.
TEST_P(AngleHalfTurn, ExactlyOppositeTurnsUpwards) {
    SmootherAngle s(1.0f);
    s.SetCurrent(GetParam().current);
    EXPECT_GT(s.Dampen(GetParam().target), GetParam().current);
}

INSTANTIATE_TEST_SUITE_P(Targets, AngleHalfTurn,
                         ::testing::Values(HalfTurnCase{0.0f, 180.0f}, HalfTurnCase{0.0f, -180.0f},
                                           HalfTurnCase{90.0f, 270.0f}));

TEST_F(SmootherTest, QuaternionSmootherSwingsThroughNonUnitValuesOnASignFlip) {
    Smoother4D s(0.3f);
    const glm::quat q = glm::angleAxis(glm::radians(40.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    s.SetCurrent(q);
    engine::Time::deltaTime = 1.0f / 60.0f;
    // Starts at the length of q, which is 1, and keeps the smallest length seen. A straight path
    // from q to -q crosses zero half-way.
    float shortest = 1.0f;
    glm::quat last = q;
    for (int i = 0; i < 120; ++i) {
        last = s.Dampen(-q); // the same rotation with every sign flipped
        shortest = std::min(shortest, glm::length(last));
    }
    EXPECT_LT(shortest, 0.5f) << "no hemisphere check: it travels through the origin";
    EXPECT_NEAR(last.x, -q.x, 1e-3f);
    EXPECT_NEAR(last.w, -q.w, 1e-3f);
}

TEST_F(SmootherTest, QuaternionSmootherReturnsComponentsUnnormalised) {
    Smoother4D s(1.0f);
    s.SetCurrent(glm::quat(0.0f, 0.0f, 0.0f, 0.0f));
    // From all zeros half-way to identity: each component moves like the 1D spring.
    const glm::quat out = s.Dampen(glm::quat(10.0f, 10.0f, 0.0f, 0.0f)); // w = 10, x = 10
    EXPECT_NEAR(out.w, 2.633517f, 1e-4f);
    EXPECT_NEAR(out.x, 2.633517f, 1e-4f);
    EXPECT_EQ(out.y, 0.0f);
    EXPECT_GT(glm::length(out), 1.0f) << "not normalised";
}

TEST_F(SmootherTest, QuaternionSmootherSetCurrentKeepsInnerVelocities) {
    Smoother4D a(1.0f), b(1.0f);
    const glm::quat target(10.0f, 0.0f, 0.0f, 0.0f);
    a.Dampen(target);
    b.Dampen(target);
    const glm::quat jump(0.0f, 0.0f, 0.0f, 0.0f);
    a.SetCurrent(jump);
    Smoother4D fresh(1.0f);
    fresh.SetCurrent(jump);
    // Both start this step from all zeros, so the larger w can come only from the velocity that
    // SetCurrent left in place.
    EXPECT_GT(a.Dampen(target).w, fresh.Dampen(target).w);
}

} // namespace
