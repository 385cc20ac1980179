/*
 * Pins the easing curves by value and by shape. A parameterised test compares ten curves with a
 * table at times 0, 0.25, 0.5 and 1, and a second test samples the enum's range at 101 points to
 * catch a curve that leaves 0 to 1 or runs backwards. The middle values are compared within 1e-5
 * because the table holds rounded decimals.
 */
#include <gtest/gtest.h>

#include "platform/tween/Easing.h"

using engine::Ease;
using engine::Easing;

namespace {

struct EaseCase {
    Ease ease;
    // Doubles as the suffix of the generated test's name, so it must be unique among the rows and
    // made of letters and digits.
    const char* name;
    // This column tells a curve from its mirror: InQuad gives 0.25^2 = 0.0625 and OutQuad 1 -
    // 0.75^2 = 0.4375.
    float at25;
    float at50;
};

class EaseTable : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseTable, StartsAtZeroEndsAtOneAndPassesTheKnownMiddle) {
    const EaseCase& c = GetParam();
    EXPECT_FLOAT_EQ(Easing::Evaluate(c.ease, 0.0f), 0.0f) << c.name;
    EXPECT_NEAR(Easing::Evaluate(c.ease, 0.25f), c.at25, 1e-5f) << c.name;
    EXPECT_NEAR(Easing::Evaluate(c.ease, 0.5f), c.at50, 1e-5f) << c.name;
    EXPECT_FLOAT_EQ(Easing::Evaluate(c.ease, 1.0f), 1.0f) << c.name;
    // Out of range times are clamped rather than extrapolated.
    EXPECT_FLOAT_EQ(Easing::Evaluate(c.ease, -0.5f), 0.0f) << c.name;
    EXPECT_FLOAT_EQ(Easing::Evaluate(c.ease, 1.5f), 1.0f) << c.name;
}

// Values worked out by hand: quad t^2, sine 1 - cos(t pi/2), cubic t^3 and their mirrors.
INSTANTIATE_TEST_SUITE_P(AllEases, EaseTable,
                         ::testing::Values(EaseCase{Ease::Linear, "Linear", 0.25f, 0.5f},
                                           EaseCase{Ease::InQuad, "InQuad", 0.0625f, 0.25f},
                                           EaseCase{Ease::OutQuad, "OutQuad", 0.4375f, 0.75f},
                                           EaseCase{Ease::InOutQuad, "InOutQuad", 0.125f, 0.5f},
                                           EaseCase{Ease::InSine, "InSine", 0.0761205f, 0.2928932f},
                                           EaseCase{Ease::OutSine, "OutSine", 0.3826834f, 0.7071068f},
                                           EaseCase{Ease::InOutSine, "InOutSine", 0.1464466f, 0.5f},
                                           EaseCase{Ease::InCubic, "InCubic", 0.015625f, 0.125f},
                                           EaseCase{Ease::OutCubic, "OutCubic", 0.578125f, 0.875f},
                                           EaseCase{Ease::InOutCubic, "InOutCubic", 0.0625f, 0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Easing, EveryEaseStaysWithinTheSegment) {
    // Relies on the eases having consecutive values from Linear to InOutCubic; one declared
    // outside that span would be skipped.
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutCubic); ++e) {
        float previous = 0.0f;
        for (int i = 0; i <= 100; ++i) {
            const float v = Easing::Evaluate(static_cast<Ease>(e), static_cast<float>(i) / 100.0f);
            EXPECT_GE(v, 0.0f);
            EXPECT_LE(v, 1.0f);
            EXPECT_GE(v, previous - 1e-6f) << "ease " << e << " goes backwards at " << i;
            previous = v;
        }
    }
}

} // namespace
