// The render scale a host keeps its frames in budget with: frame times in, scale out.
#include "platform/graphics/scene/RenderPipelineResolution.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using engine::DynamicResolution;

namespace {

// Frames whose time is what the work of a frame at `scale` costs: `fullMs` at scale 1, by pixel count.
float Feed(DynamicResolution& r, double fullMs, int frames) {
    for (int i = 0; i < frames; ++i) {
        const double s = r.Scale();
        r.Frame(std::max(1000.0 / 60.0, fullMs * s * s)); // a 60 Hz display never shows more
    }
    return r.Scale();
}

TEST(DynamicResolution, AFrameInBudgetKeepsTheFullScale) {
    DynamicResolution r;
    EXPECT_FLOAT_EQ(Feed(r, 10.0, 600), 1.0f);
}

TEST(DynamicResolution, SlowFramesShrinkTheSceneUntilItsFramesFitTheBudget) {
    struct Case {
        double fullMs; // one frame at full scale
        float lowest, highest;
    };
    // 58 ms: a phone's screen at ratio 3 on a weak GPU; the scale that fits is sqrt(16.7 / 58) = 0.54, and
    // frames up to a fifth over budget are let be (sqrt(1.2 x 16.7 / 58) = 0.59). 2000 ms: beyond help, and
    // not mistaken for stalls.
    const Case cases[] = {{58.0, 0.42f, 0.59f}, {30.0, 0.6f, 0.82f}, {2000.0, 0.25f, 0.25f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fullMs);
        DynamicResolution r;
        Feed(r, c.fullMs, 120);
        // After settling it stays in the band where its frames fit, probing up now and then.
        float lo = 1, hi = 0;
        double worst = 0;
        for (int i = 0; i < 1200; ++i) {
            Feed(r, c.fullMs, 1);
            lo = std::min(lo, r.Scale());
            hi = std::max(hi, r.Scale());
            worst = std::max(worst, c.fullMs * r.Scale() * r.Scale());
        }
        EXPECT_GE(lo, c.lowest);
        EXPECT_LE(hi, c.highest);
        if (c.fullMs < 1000) {
            EXPECT_LT(worst, 1000.0 / 60.0 * 1.25) << "no long run of slow frames";
        }
    }
}

TEST(DynamicResolution, ItGrowsBackWhenTheWorkGetsLighter) {
    DynamicResolution r;
    EXPECT_LT(Feed(r, 60.0, 240), 0.6f);
    EXPECT_FLOAT_EQ(Feed(r, 8.0, 1200), 1.0f);
}

TEST(DynamicResolution, StallsAreNotSlowFrames) {
    DynamicResolution r;
    for (int i = 0; i < 100; ++i) {
        r.Frame(16.7);
        r.Frame(i % 10 == 0 ? 5000.0 : 16.7); // a tab in the background now and then
        r.Frame(0.0);
        r.Frame(std::nan(""));
    }
    EXPECT_FLOAT_EQ(r.Scale(), 1.0f);
}

} // namespace
