#include "platform/recognizer/PointCloud.h"
#include "RecognizerTestData.h"
#include "platform/recognizer/Geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

using engine::recognizer::Geometry;
using engine::recognizer::Point;
using engine::recognizer::PointCloud;

namespace {
// Two horizontal strokes, far apart: stroke 0 is `first` px long at y = 0, stroke 1 is `second` px
// long at y = -1000. Points every 10 px.
std::vector<Point> TwoStrokes(int first, int second, bool sameStrokeId = false) {
    std::vector<Point> points;
    for (int x = 0; x <= first; x += 10)
        points.push_back({static_cast<float>(x), 0.0f, 0});
    for (int x = 0; x <= second; x += 10)
        points.push_back({static_cast<float>(x), -1000.0f, sameStrokeId ? 0 : 1});
    return points;
}
} // namespace

TEST(PointCloud, NormalisesToThirtyTwoPointsAroundTheCentroidInTheUnitBox) {
    const auto raw = recognizer_test::RawPoints(recognizer_test::DataFile("heart.xml"));
    const PointCloud cloud("Heart", raw);
    ASSERT_TRUE(cloud.IsUsable());
    EXPECT_EQ(cloud.Name(), "Heart");
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const Point& p : cloud.Points()) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        EXPECT_EQ(p.strokeId, 0);
    }
    // Resampling keeps to the drawn path, so the unit box (largest side 1) still bounds it.
    EXPECT_LE(std::max(maxX - minX, maxY - minY), 1.0f + 1e-6f);
    EXPECT_GT(std::max(maxX - minX, maxY - minY), 0.95f);
    // Slot 0 is the first normalised point, moved with the rest so that the 32 points are centred.
    const auto scaled = Geometry::Scale(raw);
    const auto resampled = Geometry::Resample(Geometry::TranslateTo(scaled, Geometry::Centroid(scaled)), 32);
    EXPECT_EQ(cloud.Points().front(),
              Geometry::TranslateTo(resampled, Geometry::Centroid(resampled)).front());
    const Point centre = Geometry::Centroid(cloud.Points());
    EXPECT_NEAR(centre.x, 0.0f, 1e-6f);
    EXPECT_NEAR(centre.y, 0.0f, 1e-6f);
}

// The game adds a point every frame the pointer is held, also when it stands still: a pause at the
// start or the end of a drawing piles points up at one place. The shape, not the pause, is matched.
TEST(PointCloud, APauseWhileDrawingDoesNotMoveTheCloud) {
    const auto raw = recognizer_test::RawPoints(recognizer_test::DataFile("heart.xml"));
    std::vector<Point> paused(60, raw.front());
    paused.insert(paused.end(), raw.begin(), raw.end());
    paused.insert(paused.end(), 30, raw.back());
    const PointCloud a("", raw), b("", paused);
    ASSERT_TRUE(b.IsUsable());
    for (std::size_t k = 0; k < 32; ++k) {
        EXPECT_NEAR(a.Points()[k].x, b.Points()[k].x, 1e-5f) << k;
        EXPECT_NEAR(a.Points()[k].y, b.Points()[k].y, 1e-5f) << k;
    }
}

TEST(PointCloud, ScaleIsUniformAndAnchoredAtTheSmallestCorner) {
    const std::vector<Point> raw = {{10, 20, 0}, {30, 25, 0}, {20, 40, 1}};
    // Both axes are divided by the same number, the larger side. Here x runs from 10 to 30 and y
    // from 20 to 40, so (30, 25) becomes (20/20, 5/20).
    const std::vector<Point> expected = {{0, 0, 0}, {20.0f / 20, 5.0f / 20, 0}, {10.0f / 20, 20.0f / 20, 1}};
    EXPECT_EQ(Geometry::Scale(raw), expected);
    const Point c = Geometry::Centroid(expected);
    EXPECT_FLOAT_EQ(c.x, 0.5f);
    // The centroid is the plain mean of the points, whatever their stroke: (0 + 0.25 + 1) / 3.
    EXPECT_FLOAT_EQ(c.y, 1.25f / 3);
}

TEST(PointCloud, GapsBetweenStrokesAddNothingToThePathLength) {
    const auto scaled = Geometry::Scale(TwoStrokes(300, 100));
    EXPECT_FLOAT_EQ(Geometry::PathLength(scaled), 0.4f); // 300 + 100 px over a 1000 px box
    // As one stroke, the jump from (300, 0) to (0, -1000) adds about 1.04 to the 0.4.
    EXPECT_GT(Geometry::PathLength(Geometry::Scale(TwoStrokes(300, 100, true))), 1.0f);
}

TEST(PointCloud, ResampledPointsSpreadOverStrokesInProportionToTheirLengths) {
    const std::pair<int, int> lengths[] = {{300, 100}, {100, 300}, {200, 200}, {50, 600}};
    for (const auto& [first, second] : lengths) {
        const PointCloud cloud("", TwoStrokes(first, second));
        ASSERT_TRUE(cloud.IsUsable());
        int onFirst = 0;
        const float firstY = cloud.Points().front().y;
        for (const Point& p : cloud.Points()) {
            if (p.strokeId == 0) ++onFirst;
            // Every point lies on one of the two strokes; none is placed across the gap.
            EXPECT_TRUE(std::abs(p.y - firstY) < 1e-6f || std::abs(p.y - (firstY - 1.0f)) < 1e-6f) << p.y;
        }
        // Point 0 plus one point per interval of the first stroke (31 intervals in all).
        const int expected = 1 + static_cast<int>(31.0 * first / (first + second) + 1e-4);
        EXPECT_EQ(onFirst, expected) << first << " + " << second;
    }
    // The same points as a single stroke spread across the jump.
    const PointCloud joined("", TwoStrokes(300, 100, true));
    int between = 0;
    for (const Point& p : joined.Points())
        if (p.y != joined.Points().front().y && std::abs(p.y - (joined.Points().front().y - 1.0f)) > 1e-3f)
            ++between;
    EXPECT_GT(between, 0);
}

TEST(PointCloud, DegenerateInputBuildsAnUnusableCloud) {
    constexpr float big = 3e38f;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<Point> manyAtOnePlace(5000, Point{3, 4, 0});
    // The span of 1e30 scales the short stroke to about 1e-38, whose square is too small for a
    // float. The other stroke is a single point and adds no length.
    std::vector<Point> tinySegment = {{0, 0, 0}, {1e-8f, 0, 0}, {1e30f, 0, 1}}; // its length underflows to 0
    const std::pair<const char*, std::vector<Point>> cases[] = {
        {"no points", {}},
        {"one point", {{5, 5, 0}}},
        {"all at one place", {{5, 5, 0}, {5, 5, 0}, {5, 5, 0}}},
        {"5000 repeats of one place", manyAtOnePlace},
        {"one point per stroke", {{0, 0, 0}, {10, 10, 1}, {20, 0, 2}}},
        {"strokes of repeated points", {{0, 0, 0}, {0, 0, 0}, {50, 50, 1}, {50, 50, 1}}},
        {"span overflows a float", {{-big, 0, 0}, {big, 0, 0}}},
        {"not a number", {{0, 0, 0}, {nan, 1, 0}, {2, 2, 0}}},
        {"infinite", {{0, 0, 0}, {std::numeric_limits<float>::infinity(), 1, 0}}},
        {"length-0 stroke after scaling", tinySegment},
    };
    for (const auto& [what, points] : cases) {
        const PointCloud cloud("x", points);
        EXPECT_FALSE(cloud.IsUsable()) << what;
        // An unusable cloud still has its 32 slots, so code that loops over a fixed count stays
        // within bounds.
        EXPECT_EQ(cloud.Points().size(), 32u) << what;
    }
}

TEST(PointCloud, OddButDrawableInputResamplesFully) {
    // The repeats add 3000 steps of length 0 on both sides of the one real segment, and resampling
    // has to get past them without dividing by zero or running out of slots.
    std::vector<Point> repeats(3000, Point{0, 0, 0});
    repeats.push_back({1, 1, 0});
    repeats.insert(repeats.end(), 3000, Point{1, 1, 0});
    const std::pair<const char*, std::vector<Point>> cases[] = {
        {"thousands of repeated points around one segment", repeats},
        {"huge coordinates", {{1e37f, 1e37f, 0}, {3e38f, -2e37f, 0}, {2e38f, 3e38f, 0}}},
        {"tiny coordinates", {{1e-30f, 0, 0}, {2e-30f, 1e-30f, 0}}},
        {"two points", {{0, 0, 0}, {1, 0, 0}}},
        {"a lone point before a stroke", {{100, 100, -1}, {0, 0, 0}, {1, 1, 0}}},
    };
    for (const auto& [what, points] : cases) {
        const PointCloud cloud("x", points);
        EXPECT_TRUE(cloud.IsUsable()) << what;
        int placed = 0;
        // Calls Resample directly to learn how many points it really placed, which the usable flag
        // alone does not tell.
        Geometry::Resample(Geometry::Scale(points), 32, &placed);
        EXPECT_EQ(placed, 32) << what;
    }
}

// A cloud normalises in place; it must give exactly the points of the step-by-step functions.
TEST(PointCloud, BuildsTheSamePointsAsTheStepByStepFunctions) {
    std::mt19937 rng(7);
    std::vector<std::vector<Point>> drawings;
    const auto files = recognizer_test::UnistrokeFiles();
    for (std::size_t i = 0; i < files.size(); i += 7)
        drawings.push_back(recognizer_test::RawPoints(files[i]));
    for (int i = 0; i < 200; ++i)
        drawings.push_back(recognizer_test::RandomDrawing(rng));
    drawings.push_back({{3, 3, 0}, {3, 3, 0}});
    for (const auto& raw : drawings) {
        const auto scaled = Geometry::Scale(raw);
        const auto centred = Geometry::TranslateTo(scaled, Geometry::Centroid(scaled));
        int placed = 0;
        auto resampled = Geometry::Resample(centred, PointCloud::SamplingResolution, &placed);
        if (placed == PointCloud::SamplingResolution)
            resampled = Geometry::TranslateTo(resampled, Geometry::Centroid(resampled));
        const PointCloud cloud("", raw);
        for (int k = 0; k < PointCloud::SamplingResolution; ++k) {
            const Point& a = cloud.Points()[static_cast<std::size_t>(k)];
            const Point& b = resampled[static_cast<std::size_t>(k)];
            ASSERT_EQ(recognizer_test::Bits(a.x), recognizer_test::Bits(b.x))
                << raw.size() << " points, " << k;
            ASSERT_EQ(recognizer_test::Bits(a.y), recognizer_test::Bits(b.y))
                << raw.size() << " points, " << k;
            ASSERT_EQ(a.strokeId, b.strokeId);
        }
    }
}
