/*
 * Checks the helpers that turn +Z onto a direction and blend between two orientations. The look
 * tests apply the resulting quaternion to the forward and right axes instead of comparing its
 * components, since q and -q are the same rotation. The blend tests measure the angle reached, or
 * take an absolute dot product where either sign will do.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/Mathf.h"

using engine::Mathf;

namespace {

const glm::vec3 kForward(0.0f, 0.0f, 1.0f);
const glm::vec3 kUp(0.0f, 1.0f, 0.0f);

void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

struct LookCase {
    glm::vec3 position;
    glm::vec3 target;
};

class LookAt : public ::testing::TestWithParam<LookCase> {};

TEST_P(LookAt, TurnsForwardOntoTheTargetAndKeepsUpright) {
    const LookCase c = GetParam();
    const glm::quat q = Mathf::LookAtRotation(c.position, c.target, kUp);
    EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
    ExpectNear(q * kForward, glm::normalize(c.target - c.position));
    // Right stays horizontal: no roll.
    EXPECT_NEAR((q * glm::vec3(1.0f, 0.0f, 0.0f)).y, 0.0f, 1e-5f);
}

// The second case looks along -Z, a half turn from kForward, where the two directions alone leave
// the axis of the turn open.
INSTANTIATE_TEST_SUITE_P(
    Targets, LookAt,
    ::testing::Values(LookCase{glm::vec3(0.0f), glm::vec3(5.0f, 0.0f, 0.0f)},
                      LookCase{glm::vec3(1.0f, 2.0f, 3.0f), glm::vec3(1.0f, 2.0f, -3.0f)},
                      LookCase{glm::vec3(0.0f), glm::vec3(-1.0f, 0.0f, 1.0f)},
                      // a bystander looking at a point at its own height
                      LookCase{glm::vec3(2.0f, 1.7f, 0.0f), glm::vec3(-4.0f, 1.7f, 3.0f)}));

TEST(LookAtDegenerate, OwnPositionKeepsTheFallbackInsteadOfProducingNaN) {
    const glm::quat fallback = glm::angleAxis(0.5f, kUp);
    // Position and target coincide, so the direction has length zero and normalising it would
    // divide by zero. The fallback is not the identity, so a default result cannot pass for it.
    const glm::quat q = Mathf::LookAtRotation(glm::vec3(1.0f), glm::vec3(1.0f), kUp, fallback);
    EXPECT_EQ(q, fallback);
}

TEST(LookAtDegenerate, LookingStraightUpIsStillAProperRotation) {
    // Forward and up are parallel here, so their cross product is zero and cannot supply the right
    // axis.
    const glm::quat q = Mathf::LookRotation(kUp, kUp);
    EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
    ExpectNear(q * kForward, kUp);
    EXPECT_FALSE(glm::any(glm::isnan(q * glm::vec3(1.0f, 0.0f, 0.0f))));
}

TEST(QuaternionBlend, NlerpAndSlerpTakeTheShorterWayAndStayUnitLength) {
    const glm::quat a(1.0f, 0.0f, 0.0f, 0.0f);
    const glm::quat b = glm::angleAxis(glm::radians(120.0f), kUp);
    // The dot product of a with b is cos 60 = 0.5, and with -b it is -0.5. Without a sign flip the
    // second blend would go the 240 degree way round and have its middle at 120 degrees.
    for (const glm::quat& to : {b, -b}) {
        const glm::quat s = Mathf::Slerp(a, to, 0.5f);
        const glm::quat n = Mathf::Nlerp(a, to, 0.5f);
        EXPECT_NEAR(glm::length(s), 1.0f, 1e-5f);
        EXPECT_NEAR(glm::length(n), 1.0f, 1e-5f);
        EXPECT_NEAR(glm::degrees(glm::angle(s)), 60.0f, 1e-2f);
        // Nlerp of a symmetric pair also lands on the middle.
        EXPECT_NEAR(glm::degrees(glm::angle(n)), 60.0f, 1e-2f);
    }
    // Opposite quaternions are the same rotation: blending them must not collapse to zero.
    const glm::quat n = Mathf::Nlerp(a, -a, 0.5f);
    EXPECT_NEAR(glm::length(n), 1.0f, 1e-5f);
    EXPECT_NEAR(std::abs(glm::dot(n, a)), 1.0f, 1e-5f);
}

TEST(QuaternionBlend, FactorIsClampedToTheSegment) {
    const glm::quat a(1.0f, 0.0f, 0.0f, 0.0f);
    const glm::quat b = glm::angleAxis(glm::radians(90.0f), kUp);
    EXPECT_NEAR(std::abs(glm::dot(Mathf::Nlerp(a, b, 2.0f), b)), 1.0f, 1e-6f);
    EXPECT_NEAR(std::abs(glm::dot(Mathf::Slerp(a, b, -1.0f), a)), 1.0f, 1e-6f);
}

} // namespace
