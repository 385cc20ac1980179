// The search behind `gesture-tool check` for templates that are too alike: it must find exactly the
// pairs, with exactly the scores, that matching every pair finds.
#include "AlikePairs.h"
#include "RecognizerTestData.h"
#include "platform/recognizer/Recognizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using engine::recognizer::Point;
using engine::recognizer::PointCloud;
using engine::recognizer::Recognizer;
using gesture_tool::AlikePair;
using gesture_tool::DistanceBound;
using gesture_tool::FindAlikePairs;

namespace {

float Distance(const PointCloud& a, const PointCloud& b) {
    return Recognizer::GreedyCloudMatch(a.Points(), b.Points());
}

// The old way: every pair matched.
std::vector<AlikePair> EveryPair(const std::vector<std::optional<PointCloud>>& clouds,
                                 const std::vector<float>& mins) {
    std::vector<AlikePair> pairs;
    for (std::size_t i = 0; i < clouds.size(); ++i)
        for (std::size_t j = i + 1; j < clouds.size(); ++j) {
            if (!clouds[i] || !clouds[j]) continue;
            const float score = Recognizer::ScoreFromDistance(Distance(*clouds[i], *clouds[j]));
            const float lower = std::min(mins[i], mins[j]);
            if (score >= lower) pairs.push_back({i, j, score, lower});
        }
    return pairs;
}

// A drawing moved a little: each raw point by up to `amount` pixels, so the copy scores anywhere from
// just below 1 to well under a typical minimum score.
std::vector<Point> Jittered(std::vector<Point> points, float amount, std::mt19937& rng) {
    std::uniform_real_distribution<float> d(-amount, amount);
    for (Point& p : points) {
        p.x += d(rng);
        p.y += d(rng);
    }
    return points;
}

// Random drawings, copies of them moved by various amounts, exact copies, and an entry that did not read.
struct MixedSet {
    std::vector<std::optional<PointCloud>> clouds;
    std::vector<float> mins;
};

MixedSet MakeMixedSet(std::mt19937& rng, int originals) {
    MixedSet set;
    std::vector<std::vector<Point>> raw;
    std::uniform_real_distribution<float> jitter(0.5f, 40.0f);
    const float mins[] = {0.9f, 0.85f, 0.95f, 0.8f, 1.0f, 0.7f};
    for (int i = 0; i < originals; ++i) {
        raw.push_back(recognizer_test::RandomDrawing(rng));
        if (i % 3 == 0) raw.push_back(Jittered(raw.back(), jitter(rng), rng));
        if (i % 7 == 0) raw.push_back(raw.back());
    }
    // Near copies also far from their original in set order, so no neighbourhood in the order is assumed.
    std::shuffle(raw.begin(), raw.end(), rng);
    for (std::size_t i = 0; i < raw.size(); ++i) {
        set.clouds.emplace_back(PointCloud("t" + std::to_string(i), raw[i]));
        if (!set.clouds.back()->IsUsable()) set.clouds.back().reset();
        set.mins.push_back(mins[i % std::size(mins)]);
    }
    set.clouds[5].reset();
    return set;
}

void ExpectSamePairs(const std::vector<AlikePair>& got, const std::vector<AlikePair>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t k = 0; k < got.size(); ++k) {
        SCOPED_TRACE("pair " + std::to_string(want[k].first) + ", " + std::to_string(want[k].second));
        EXPECT_EQ(got[k].first, want[k].first);
        EXPECT_EQ(got[k].second, want[k].second);
        EXPECT_EQ(got[k].score, want[k].score);
        EXPECT_EQ(got[k].lower, want[k].lower);
    }
}

} // namespace

TEST(AlikePairs, BoundNeverExceedsTheMatchedDistance) {
    std::mt19937 rng(77);
    for (int i = 0; i < 300; ++i) {
        const std::vector<Point> raw = recognizer_test::RandomDrawing(rng);
        const PointCloud a("a", raw);
        // Near copies are where the bound comes closest to the distance.
        const PointCloud b("b", i % 2 ? Jittered(raw, 0.5f + static_cast<float>(i % 20), rng)
                                      : recognizer_test::RandomDrawing(rng));
        if (!a.IsUsable() || !b.IsUsable()) continue;
        const DistanceBound ba(a), bb(b);
        const double bound = DistanceBound::Lower(ba, bb);
        EXPECT_LE(bound, Distance(a, b)) << "drawing " << i;
        EXPECT_EQ(bound, DistanceBound::Lower(bb, ba)) << "drawing " << i;
        EXPECT_LE(DistanceBound::Lower(ba, ba), Distance(a, a)) << "drawing " << i;
        for (const double limit : {0.02, 0.1, 0.2, 0.4, 0.8})
            EXPECT_EQ(DistanceBound::Exceeds(ba, bb, limit), bound > limit)
                << "drawing " << i << ", limit " << limit;
    }
}

TEST(AlikePairs, BoundRulesOutDifferentSymbols) {
    const PointCloud heart("Heart", recognizer_test::RawPoints(recognizer_test::DataFile("heart.xml")));
    const PointCloud check("Check", recognizer_test::RawPoints(recognizer_test::DataFile("check.xml")));
    // Above the distance at which a minimum score of 0.9 would be reached.
    EXPECT_GT(DistanceBound::Lower(DistanceBound(heart), DistanceBound(check)), 0.2);
}

TEST(AlikePairs, FindsExactlyThePairsThatMatchingEveryPairFinds) {
    std::mt19937 rng(4242);
    const MixedSet set = MakeMixedSet(rng, 80);
    const std::vector<AlikePair> want = EveryPair(set.clouds, set.mins);
    ASSERT_FALSE(want.empty());
    ExpectSamePairs(FindAlikePairs(set.clouds, set.mins), want);
}

TEST(AlikePairs, MinimumScoreOfZeroTakesEveryPair) {
    std::mt19937 rng(9);
    MixedSet set = MakeMixedSet(rng, 12);
    std::fill(set.mins.begin(), set.mins.end(), 0.0f);
    const std::vector<AlikePair> got = FindAlikePairs(set.clouds, set.mins);
    ExpectSamePairs(got, EveryPair(set.clouds, set.mins));
    const std::size_t read = static_cast<std::size_t>(
        std::count_if(set.clouds.begin(), set.clouds.end(), [](const auto& c) { return c.has_value(); }));
    EXPECT_EQ(got.size(), read * (read - 1) / 2);
}
