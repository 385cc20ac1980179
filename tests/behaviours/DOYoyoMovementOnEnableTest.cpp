/*
 * Checks a component that moves its object back and forth along one local axis with an endless
 * tween. Each test loads the object from scene data, steps whole frames and compares the local
 * position with the value expected at that moment. Sixty frames make a second, so a leg of 0.5 s
 * takes 30 frames.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "BehavioursFixture.h"
#include "behaviours/DOYoyoMovementOnEnable.h"
#include "platform/tween/TweenManager.h"

namespace {

class DOYoyoMovementOnEnableTest : public behaviours_test::BehavioursFixture {
protected:
    // Loaded from scene data, as content places it.
    engine::GameObject* Load(const std::string& fields, glm::vec3 start = {0, 1, 0}) {
        // The fields are spliced in as raw JSON members after a comma, so they must hold at least
        // one member and no trailing comma.
        const std::string json =
            R"({"objects": [{"name": "Bob", "transform": {"position": [)" + std::to_string(start.x) + "," +
            std::to_string(start.y) + "," + std::to_string(start.z) +
            R"(]}, "components": [{"type": "DOYoyoMovementOnEnable", )" + fields + "}]}]}";
        LoadSceneJson(nlohmann::json::parse(json));
        return rt().Find("Bob");
    }
    // Lowest and highest local y seen over `seconds`.
    std::pair<float, float> RangeY(engine::Transform* t, float seconds) {
        // Both ends start from the current position, so the place before the first step counts
        // towards the range.
        float lo = t->localPosition().y, hi = lo;
        // Adding 0.5 rounds to the nearest frame; plain truncation could lose one when the
        // division lands just under a whole number. For 2 s the result is 120 frames, two full
        // round trips of a 0.5 s leg.
        const int frames = static_cast<int>(seconds / dt + 0.5f);
        for (int i = 0; i < frames; ++i) {
            Step();
            lo = std::min(lo, t->localPosition().y);
            hi = std::max(hi, t->localPosition().y);
        }
        return {lo, hi};
    }
};

TEST_F(DOYoyoMovementOnEnableTest, BobsBetweenTheStartAndTheRelativeEnd) {
    engine::GameObject* bob =
        Load(R"("yAxis": true, "basedOnLocalPosition": true, "endValue": 0.2, "moveDuration": 0.5)");
    engine::Transform* t = bob->transform();
    auto* yoyo = bob->GetComponent<DOYoyoMovementOnEnable>();
    // The end is relative here: start y 1.0 plus endValue 0.2.
    EXPECT_FLOAT_EQ(yoyo->EndValue(), 1.2f);
    Step(30); // one leg of 0.5 s
    EXPECT_NEAR(t->localPosition().y, 1.2f, 1e-4f);
    Step(30);
    EXPECT_NEAR(t->localPosition().y, 1.0f, 1e-4f);
    const auto [lo, hi] = RangeY(t, 2.0f);
    EXPECT_NEAR(lo, 1.0f, 1e-4f);
    EXPECT_NEAR(hi, 1.2f, 1e-4f);
    EXPECT_EQ(t->localPosition().x, 0.0f);
    EXPECT_EQ(t->localPosition().z, 0.0f);
}

TEST_F(DOYoyoMovementOnEnableTest, EnablingAgainKeepsTheEndAndRunsOneBob) {
    engine::GameObject* bob =
        Load(R"("yAxis": true, "basedOnLocalPosition": true, "endValue": 0.2, "moveDuration": 0.5)");
    engine::Transform* t = bob->transform();
    auto* yoyo = bob->GetComponent<DOYoyoMovementOnEnable>();
    // Half a leg, so the object is between its ends when it is disabled.
    Step(15);
    const engine::Tween first = yoyo->MoveTween();
    bob->SetActive(false);
    Step(3);
    bob->SetActive(true);
    EXPECT_FLOAT_EQ(yoyo->EndValue(), 1.2f) << "made relative once only";
    EXPECT_FALSE(first.IsActive()) << "the earlier bob is replaced";
    EXPECT_TRUE(yoyo->MoveTween().IsActive());
    EXPECT_EQ(engine::TweenManager::Current().ActiveCount(), 1);
    // Read after enabling again, because the new bob starts from wherever the object stands now.
    // Its low point is therefore this height and not the original 1.0, while the top stays at 1.2.
    const float from = t->localPosition().y;
    const auto [lo, hi] = RangeY(t, 2.0f);
    EXPECT_NEAR(hi, 1.2f, 1e-4f) << "still aims at 1.2";
    EXPECT_NEAR(lo, from, 1e-4f);
}

struct AxisCase {
    const char* fields;
    glm::vec3 direction; // which local axis moves
};

// A class of its own, so that only the axis test takes parameters while it still inherits the
// loader.
class DOYoyoAxes : public DOYoyoMovementOnEnableTest, public ::testing::WithParamInterface<AxisCase> {};

// The cases give neither endValue nor moveDuration, so this also pins the defaults: 0.2 reached
// after 30 frames. With x and y both on, only x moves; with no axis on, the object stays at the
// origin.
TEST_P(DOYoyoAxes, TheFirstAxisSwitchedOnWins) {
    engine::GameObject* bob = Load(GetParam().fields, {0, 0, 0});
    Step(30);
    const glm::vec3 p = bob->transform()->localPosition();
    EXPECT_NEAR(p.x, GetParam().direction.x * 0.2f, 1e-4f);
    EXPECT_NEAR(p.y, GetParam().direction.y * 0.2f, 1e-4f);
    EXPECT_NEAR(p.z, GetParam().direction.z * 0.2f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Axes, DOYoyoAxes,
                         ::testing::Values(AxisCase{R"("xAxis": true, "yAxis": true)", {1, 0, 0}},
                                           AxisCase{R"("yAxis": true, "zAxis": true)", {0, 1, 0}},
                                           AxisCase{R"("zAxis": true)", {0, 0, 1}},
                                           AxisCase{R"("basedOnLocalPosition": true)", {0, 0, 0}}));

TEST_F(DOYoyoMovementOnEnableTest, WithoutAnAxisNoTweenStarts) {
    engine::GameObject* bob = Load(R"("basedOnLocalPosition": true)");
    EXPECT_EQ(engine::TweenManager::Current().ActiveCount(), 0);
    // The start is y = 1 and the end is asked to be relative, yet without an axis nothing is added
    // and the end stays 0.2.
    EXPECT_FLOAT_EQ(bob->GetComponent<DOYoyoMovementOnEnable>()->EndValue(), 0.2f);
}

TEST_F(DOYoyoMovementOnEnableTest, LegsUseInOutSine) {
    engine::GameObject* bob = Load(R"("xAxis": true, "endValue": 1.0, "moveDuration": 0.5)", {0, 0, 0});
    Step(5); // a sixth of the leg: in-out sine gives (1 - cos(pi / 6)) / 2
    // This comes to about 0.067, where a linear leg would already be at 0.167, so the two are easy
    // to tell apart.
    EXPECT_NEAR(bob->transform()->localPosition().x, (1.0f - std::cos(3.14159265f / 6.0f)) / 2.0f, 1e-4f);
}

} // namespace
