/*
 * Classifies authored and recorded drawings against small template sets and checks the name and
 * score that come back. Most tests go through Both, which runs the plain and the fast classifier
 * on the same input, compares them and returns the plain result, so an expectation on that result
 * covers the two paths. The fixture supplies three authored shapes as raw points and as templates.
 * The test on recorded drawings builds its own template set and uses the fast classifier alone.
 */
#include "platform/recognizer/Recognizer.h"
#include "RecognizerTestData.h"
#include "platform/recognizer/FastClassifier.h"
#include "platform/recognizer/TemplateReader.h"

#include <gtest/gtest.h>

#include <map>

using engine::recognizer::FastClassifier;
using engine::recognizer::Point;
using engine::recognizer::PointCloud;
using engine::recognizer::Recognizer;
using engine::recognizer::Result;
using engine::recognizer::TemplateReader;
using recognizer_test::DataFile;
using recognizer_test::Mapped;
using recognizer_test::RawPoints;

namespace {

// Every test classifies through both paths; they must agree, also on which template answered.
Result Both(const PointCloud& candidate, const std::vector<PointCloud>& templates) {
    // Starts at -2, which is neither a template index nor the -1 that stands for no winner, so an
    // index that Classify left unset would show up in the comparison below.
    int winner = -2;
    const Result plain = Recognizer::Classify(candidate, templates, &winner);
    const FastClassifier fast(templates);
    const Result quick = fast.Classify(candidate);
    // EXPECT rather than ASSERT, because ASSERT macros can only be used in functions returning
    // void. After a mismatch the caller's own checks still run.
    EXPECT_EQ(plain.gestureClass, quick.gestureClass);
    EXPECT_EQ(plain.score, quick.score);
    EXPECT_EQ(winner, fast.ClassifyIndex(candidate).templateIndex);
    // A negative index must go with the no-match name. This includes a nearest template whose name
    // is empty: reporting its index would compare "No match" with "" in the else branch and fail.
    if (winner < 0)
        EXPECT_EQ(plain.gestureClass, Recognizer::NoMatch);
    else
        EXPECT_EQ(plain.gestureClass, templates[static_cast<std::size_t>(winner)].Name());
    return plain;
}

// GoogleTest builds a new fixture object for each test, so a test may change these members without
// affecting another.
class RecognizerTest : public ::testing::Test {
protected:
    std::vector<Point> heart = RawPoints(DataFile("heart.xml"));
    std::vector<Point> check = RawPoints(DataFile("check.xml"));
    std::vector<Point> cross = RawPoints(DataFile("cross.xml"));
    // Must stay declared after the three point lists: members are initialised in declaration
    // order, and this one reads them.
    std::vector<PointCloud> templates = {PointCloud("Heart", heart), PointCloud("Check", check),
                                         PointCloud("Cross", cross)};
};

} // namespace

TEST_F(RecognizerTest, TheSameDrawingScoresExactlyOne) {
    // The first element is spelled out as std::pair so that the list's element type can be
    // deduced; the braced elements after it convert to that type.
    for (const auto& [points, name] : {std::pair{heart, "Heart"}, {check, "Check"}, {cross, "Cross"}}) {
        const Result r = Both(PointCloud("", points), templates);
        EXPECT_EQ(r.gestureClass, name);
        // Identical points build identical clouds at distance 0, so the score is compared exactly,
        // without a tolerance.
        EXPECT_EQ(r.score, 1.0f);
    }
}

TEST_F(RecognizerTest, OnATieTheEarlierTemplateWins) {
    // A drawing between two identical templates, and one that equals both exactly.
    const auto wobbly = Mapped(heart, [](float x, float y) { return std::pair{x + std::sin(y) * 8, y}; });
    for (const auto& points : {heart, wobbly}) {
        const PointCloud candidate("", points);
        // The next two checks swap the names over the same geometry, so only the position in the
        // list can decide the winner.
        EXPECT_EQ(Both(candidate, {PointCloud("First", heart), PointCloud("Second", heart)}).gestureClass,
                  "First");
        EXPECT_EQ(Both(candidate, {PointCloud("Second", heart), PointCloud("First", heart)}).gestureClass,
                  "Second");
        // Here the tied templates sit at indices 1 and 2, behind a worse match: the winner is the
        // first of the nearest ones, not the first of the list.
        EXPECT_EQ(
            Both(candidate, {PointCloud("Check", check), PointCloud("A", heart), PointCloud("B", heart)})
                .gestureClass,
            "A");
    }
}

TEST_F(RecognizerTest, WithoutAWinnerTheResultIsNoMatchWithScoreZero) {
    // The candidate itself is a good drawing, so each missing winner comes from the template set.
    // With the empty-named heart, the nearest template still wins and turns the result into no
    // match; the classifier does not fall back to the check.
    const PointCloud candidate("", heart);
    const std::pair<const char*, std::vector<PointCloud>> cases[] = {
        {"no templates", {}},
        {"the winner has an empty name", {PointCloud("", heart), PointCloud("Check", check)}},
        {"only unusable templates",
         {PointCloud("Dot", std::vector<Point>{{1, 1, 0}}), PointCloud("Empty", {})}},
    };
    for (const auto& [what, set] : cases) {
        const Result r = Both(candidate, set);
        EXPECT_EQ(r.gestureClass, "No match") << what;
        EXPECT_EQ(r.score, 0.0f) << what;
    }
    // An empty-named template only loses to a strictly nearer one.
    EXPECT_EQ(Both(candidate, {PointCloud("", check), PointCloud("Heart", heart)}).gestureClass, "Heart");
}

TEST_F(RecognizerTest, UnusableTemplatesAreSkipped) {
    // The unusable template comes first, so the heart must be reported as index 1: Both looks the
    // name up in the full list, skipped entries included.
    std::vector<PointCloud> set = {PointCloud("Dot", std::vector<Point>{{1, 1, 0}}),
                                   PointCloud("Heart", heart)};
    const Result r = Both(PointCloud("", heart), set);
    EXPECT_EQ(r.gestureClass, "Heart");
    EXPECT_EQ(r.score, 1.0f);
}

TEST_F(RecognizerTest, DegenerateDrawingsAreNeverAccepted) {
    // In order: no points, a single point, a repeated point, one point per stroke, and a span of
    // 6e38, which exceeds the largest float (about 3.4e38).
    const std::vector<std::vector<Point>> drawings = {
        {}, {{5, 5, 0}}, {{5, 5, 0}, {5, 5, 0}}, {{0, 0, 0}, {10, 10, 1}}, {{-3e38f, 0, 0}, {3e38f, 1, 0}}};
    for (const auto& points : drawings) {
        const Result r = Both(PointCloud("", points), templates);
        EXPECT_EQ(r.gestureClass, "No match") << points.size();
        EXPECT_EQ(r.score, 0.0f);
    }
}

TEST_F(RecognizerTest, SizeAndPlaceDoNotMatter) {
    // Powers of two scale exactly, so the cloud and the score stay bit for bit the same; any other
    // change of size or place may move the score by rounding only.
    for (const auto& [points, name] : {std::pair{heart, "Heart"}, {check, "Check"}, {cross, "Cross"}}) {
        const Result original = Both(PointCloud("", points), templates);
        for (const float k : {0.25f, 2.0f, 8.0f}) {
            const Result r = Both(PointCloud("", Mapped(points,
                                                        [k](float x, float y) {
                                                            return std::pair{x * k, y * k};
                                                        })),
                                  templates);
            EXPECT_EQ(r.gestureClass, name);
            EXPECT_EQ(r.score, original.score);
        }
        // Scaling by 0.37 and shifting far from the origin rounds the coordinates, hence the
        // tolerance of 1e-4 below instead of equality.
        const auto moved = Mapped(points, [](float x, float y) {
            return std::pair{x * 0.37f + 611, y * 0.37f - 1234};
        });
        const Result r = Both(PointCloud("", moved), templates);
        EXPECT_EQ(r.gestureClass, name);
        EXPECT_NEAR(r.score, 1.0f, 1e-4f);
    }
}

TEST_F(RecognizerTest, MirroredOrUpsideDownDrawingsDoNotMatch) {
    // Below the default passing score of 0.9 against the upright template alone.
    const auto mirror = [](float x, float y) { return std::pair{-x, y}; };
    const auto flip = [](float x, float y) { return std::pair{x, -y}; };
    struct Case {
        const char* what;
        std::vector<Point> drawing;
        PointCloud upright;
    };
    const Case cases[] = {
        {"mirrored check", Mapped(check, mirror), PointCloud("Check", check)},
        {"upside-down check", Mapped(check, flip), PointCloud("Check", check)},
        {"upside-down heart", Mapped(heart, flip), PointCloud("Heart", heart)},
    };
    for (const Case& c : cases) {
        // Compared first with its own upright template, then with the whole set, so that no other
        // shape reaches 0.9 either.
        EXPECT_LT(Both(PointCloud("", c.drawing), {c.upright}).score, 0.9f) << c.what;
        EXPECT_LT(Both(PointCloud("", c.drawing), templates).score, 0.9f) << c.what;
    }
}

TEST(RecognizerOnRecordedDrawings, EachDrawingFindsItselfAndMostFindTheirSymbol) {
    // One template per symbol (the participant's first drawing of it), the rest as drawings.
    std::map<std::string, PointCloud> first;
    std::vector<std::pair<std::string, PointCloud>> others;
    for (const std::string& file : recognizer_test::UnistrokeFiles()) {
        // The slashes make this match a whole folder name, not a part of a longer one.
        if (file.find("/s01/") == std::string::npos) continue;
        const auto data = TemplateReader::ReadDataFile(file);
        std::string symbol = data.name;
        // Drops the repetition number: "v12" becomes "v". The cast is needed because isdigit is
        // undefined for negative char values, and the empty check guards back().
        while (!symbol.empty() && std::isdigit(static_cast<unsigned char>(symbol.back())))
            symbol.pop_back();
        // UnistrokeFiles returns sorted paths, so which drawing becomes the template is the same
        // on every run.
        if (!first.count(symbol))
            first.emplace(symbol, PointCloud(symbol, data.points));
        else
            others.emplace_back(symbol, PointCloud("", data.points));
    }
    ASSERT_EQ(first.size(), 16u);
    std::vector<PointCloud> set;
    for (const auto& [symbol, cloud] : first)
        set.push_back(cloud);
    const FastClassifier fast(set);
    // The 32 points of a template are normalised a second time here, so only the name is checked,
    // not an exact score.
    for (const PointCloud& t : set) {
        const Result r =
            fast.Classify(PointCloud("", std::vector<Point>(t.Points().begin(), t.Points().end())));
        EXPECT_EQ(r.gestureClass, t.Name());
    }
    int correct = 0;
    for (const auto& [symbol, cloud] : others)
        correct += fast.Classify(cloud).gestureClass == symbol;
    // The product is truncated and the comparison is strict: of 144 drawings, 129.6 becomes 129,
    // so at least 130 must be right.
    EXPECT_GT(correct, static_cast<int>(others.size() * 0.9)) << correct << " of " << others.size();
}
