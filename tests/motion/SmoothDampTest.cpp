/*
 * Pins down the numbers and edge behaviour of the damped spring step in Mathf and of the angle
 * helpers beside it. A table test feeds each result and velocity into the next call and compares
 * every frame with hand-computed values; separate tests cover tiny smooth times, overshoot, a zero
 * step and the default time step. Velocity is passed by reference and is both input and output, so
 * a test that compares two calls gives each its own variable. Angles are in degrees.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Mathf.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"

using engine::Mathf;

namespace {

struct Frame {
    float value;
    float velocity;
};

struct DampCase {
    const char* name;
    float start;
    float target;
    float smoothTime;
    float maxSpeed;
    float dt;
    std::vector<Frame> frames;
};

class SmoothDampTable : public ::testing::TestWithParam<DampCase> {};

TEST_P(SmoothDampTable, MatchesHandComputedFrames) {
    const DampCase& c = GetParam();
    float value = c.start;
    float velocity = 0.0f;
    for (std::size_t i = 0; i < c.frames.size(); ++i) {
        // Both value and velocity carry over to the next frame. Rise, frame 2: change = 2.633517 -
        // 10 = -7.366483, and since omega * dt = 1 the old velocity cancels out, leaving velocity
        // = 2 * 7.366483 / 2.715 = 5.426506.
        value = Mathf::SmoothDamp(value, c.target, velocity, c.smoothTime, c.maxSpeed, c.dt);
        EXPECT_NEAR(value, c.frames[i].value, 1e-4f) << c.name << " frame " << i + 1;
        EXPECT_NEAR(velocity, c.frames[i].velocity, 1e-4f) << c.name << " frame " << i + 1;
    }
}

// Worked by hand. First case, frame 1: omega = 2, x = 1, k = 1 / 2.715; change = -10,
// temp = (0 + 2 * -10) * 0.5 = -10, velocity = 20k = 7.366483, value = 10 - 20k = 2.633517.
// Second case: the pull is limited to 4 * 1 = 4, so change = -4 and the velocity stays 8k.
INSTANTIATE_TEST_SUITE_P(
    Frames, SmoothDampTable,
    ::testing::Values(DampCase{"rise",
                               0.0f,
                               10.0f,
                               1.0f,
                               Mathf::Infinity,
                               0.5f,
                               {{2.633517f, 7.366483f}, {5.930120f, 5.426506f}, {8.001287f, 2.998070f}}},
                      DampCase{"speed limit",
                               0.0f,
                               10.0f,
                               1.0f,
                               4.0f,
                               0.5f,
                               {{1.053407f, 2.946593f}, {2.649465f, 2.946593f}, {4.245522f, 2.946593f}}},
                      DampCase{"fall at 60 fps",
                               5.0f,
                               -3.0f,
                               0.3f,
                               Mathf::Infinity,
                               1.0f / 60.0f,
                               {{4.955264f, -5.303509f}, {4.831670f, -9.492934f}, {4.646278f, -12.743796f}}}),
    [](const auto& info) {
        std::string name = info.param.name;
        // gtest accepts only letters, digits and underscores in a generated name, so "fall at 60
        // fps" becomes fall_at_60_fps.
        for (char& ch : name)
            if (ch == ' ') ch = '_';
        return name;
    });

// Exact equality means that zero, tiny and negative times are raised to MinSmoothTime before the
// spring is computed; otherwise omega = 2 / smoothTime would divide by zero or turn negative.
TEST(SmoothDamp, SmoothTimeBelowTheMinimumBehavesAsTheMinimum) {
    for (float smoothTime : {0.0f, 0.00005f, -1.0f}) {
        float vA = 0.0f, vB = 0.0f;
        const float a = Mathf::SmoothDamp(0.0f, 1.0f, vA, smoothTime, Mathf::Infinity, 1.0f / 60.0f);
        const float b =
            Mathf::SmoothDamp(0.0f, 1.0f, vB, Mathf::MinSmoothTime, Mathf::Infinity, 1.0f / 60.0f);
        EXPECT_EQ(a, b);
        EXPECT_EQ(vA, vB);
        EXPECT_NEAR(a, 1.0f, 1e-3f) << "almost at once";
    }
}

TEST(SmoothDamp, ASettledValueStaysWithZeroVelocity) {
    float velocity = 0.0f;
    EXPECT_EQ(Mathf::SmoothDamp(3.0f, 3.0f, velocity, 0.5f, Mathf::Infinity, 1.0f / 60.0f), 3.0f);
    EXPECT_EQ(velocity, 0.0f);
}

// Worked for 0.9 towards 1: omega = 4 and temp = (50 - 0.4) * 0.1 = 4.96, so the plain spring
// would land near 4.26. The result is cut to the target and the velocity dropped, or the next step
// would carry on past it.
TEST(SmoothDamp, AStepThatWouldPassTheTargetEndsOnItWithZeroVelocity) {
    struct Case {
        float current, target, velocity;
    };
    // Moving fast towards the target from either side.
    for (Case c : {Case{0.9f, 1.0f, 50.0f}, Case{1.1f, 1.0f, -50.0f}}) {
        float velocity = c.velocity;
        EXPECT_EQ(Mathf::SmoothDamp(c.current, c.target, velocity, 0.5f, Mathf::Infinity, 0.1f), c.target);
        EXPECT_EQ(velocity, 0.0f);
    }
    // Only y moves here; x and z already sit on their targets and must not disturb the overshoot
    // check.
    glm::vec3 velocity(0.0f, 50.0f, 0.0f);
    const glm::vec3 out = Mathf::SmoothDamp(glm::vec3(0.0f, 0.9f, 0.0f), glm::vec3(0.0f, 1.0f, 0.0f),
                                            velocity, 0.5f, Mathf::Infinity, 0.1f);
    EXPECT_EQ(out, glm::vec3(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(velocity, glm::vec3(0.0f));
}

// The components have different distances and opposite directions, so mixing them up would show.
// maxSpeed is infinite, so no limit plays a part.
TEST(SmoothDamp, VectorStepIsTheScalarStepPerComponent) {
    glm::vec2 velocity(0.0f);
    const glm::vec2 out = Mathf::SmoothDamp(glm::vec2(0.0f, 5.0f), glm::vec2(10.0f, -3.0f), velocity, 1.0f,
                                            Mathf::Infinity, 0.5f);
    float vx = 0.0f, vy = 0.0f;
    EXPECT_NEAR(out.x, Mathf::SmoothDamp(0.0f, 10.0f, vx, 1.0f, Mathf::Infinity, 0.5f), 1e-5f);
    EXPECT_NEAR(out.y, Mathf::SmoothDamp(5.0f, -3.0f, vy, 1.0f, Mathf::Infinity, 0.5f), 1e-5f);
    EXPECT_NEAR(velocity.x, vx, 1e-5f);
    EXPECT_NEAR(velocity.y, vy, 1e-5f);
}

// With dt = 0, x = 0 and k = 1, so the value comes out as 10 + (0 - 10) = 0 and the velocity
// passes through untouched. A frame without time keeps its momentum.
TEST(SmoothDamp, ZeroTimeStepLeavesTheValue) {
    float velocity = 2.0f;
    EXPECT_EQ(Mathf::SmoothDamp(0.0f, 10.0f, velocity, 1.0f, Mathf::Infinity, 0.0f), 0.0f);
    EXPECT_EQ(velocity, 2.0f);
}

// The same numbers as the first rise frame, reached through the defaults: the step comes from
// Time::deltaTime, and the default speed limit does not cut a pull of 10.
TEST(SmoothDamp, WithoutATimeStepUsesTheFramesDeltaTime) {
    engine::Runtime runtime;
    engine::Time::deltaTime = 0.5f;
    float velocity = 0.0f;
    const float out = Mathf::SmoothDamp(0.0f, 10.0f, velocity, 1.0f);
    EXPECT_NEAR(out, 2.633517f, 1e-4f);
    EXPECT_NEAR(velocity, 7.366483f, 1e-4f);
}

TEST(SmoothDamp, AngleStepGoesTheShortWayAndIsNotWrapped) {
    float velocity = 0.0f;
    const float out = Mathf::SmoothDampAngle(350.0f, 10.0f, velocity, 1.0f, Mathf::Infinity, 0.5f);
    // The rise case shifted: 350 towards 370 moves like 0 towards 20 (hand value 2.633517 x 2).
    EXPECT_NEAR(out, 350.0f + 5.267034f, 1e-3f);
    EXPECT_GT(velocity, 0.0f);
}

struct AngleCase {
    float current, target, delta;
};

class DeltaAngleTable : public ::testing::TestWithParam<AngleCase> {};

TEST_P(DeltaAngleTable, IsTheShortestSignedTurn) {
    const AngleCase c = GetParam();
    EXPECT_NEAR(Mathf::DeltaAngle(c.current, c.target), c.delta, 1e-4f) << c.current << " -> " << c.target;
}

// The result lies in (-180, 180]: an exact half turn comes out as +180 from either side, even for
// 0 to -180. Full turns drop out, so -725 to 30 is 755 = 2 * 360 + 35, giving 35.
INSTANTIATE_TEST_SUITE_P(Turns, DeltaAngleTable,
                         ::testing::Values(AngleCase{350.0f, 10.0f, 20.0f}, AngleCase{10.0f, 350.0f, -20.0f},
                                           AngleCase{0.0f, 180.0f, 180.0f}, AngleCase{0.0f, -180.0f, 180.0f},
                                           AngleCase{180.0f, 0.0f, 180.0f}, AngleCase{0.0f, 720.0f, 0.0f},
                                           AngleCase{-725.0f, 30.0f, 35.0f}, AngleCase{90.0f, 90.0f, 0.0f}));

} // namespace
