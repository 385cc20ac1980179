#include "platform/recognizer/FastClassifier.h"
#include "RecognizerTestData.h"
#include "platform/recognizer/Recognizer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <limits>

using engine::recognizer::FastClassifier;
using engine::recognizer::Point;
using engine::recognizer::PointCloud;
using engine::recognizer::Recognizer;
using engine::recognizer::Result;

namespace {

// The kernels the agreement tests check: every one this build can run here (each SIMD target and the
// portable one), or those whose name holds QUILL_RECOGNIZER_PATHS. The Arm runs at other SVE lengths
// check only the SVE kernels again: the others do not depend on the vector length.
std::vector<std::string> PathsToCheck() {
    std::vector<std::string> paths = FastClassifier::Paths();
    if (const char* only = std::getenv("QUILL_RECOGNIZER_PATHS")) {
        std::erase_if(paths, [only](const std::string& p) { return p.find(only) == std::string::npos; });
        EXPECT_FALSE(paths.empty()) << "no kernel of this build has '" << only << "' in its name";
    }
    return paths;
}

// On every kernel checked: fails on the first drawing where the fast and the plain path differ in any
// bit, or in the template index.
void ExpectSameAnswers(const std::vector<PointCloud>& templates, const std::vector<PointCloud>& drawings,
                       const char* what) {
    std::vector<Result> plain;
    std::vector<int> plainIndex; // the first template at the winning distance
    for (const PointCloud& d : drawings) {
        int index = -1;
        plain.push_back(Recognizer::Classify(d, templates, &index));
        plainIndex.push_back(index);
    }
    for (const std::string& path : PathsToCheck()) {
        FastClassifier fast(templates);
        ASSERT_TRUE(fast.UsePath(path)) << path;
        for (std::size_t i = 0; i < drawings.size(); ++i) {
            const FastClassifier::Match m = fast.ClassifyIndex(drawings[i]);
            const Result quick = fast.Classify(drawings[i]);
            ASSERT_EQ(plain[i].gestureClass, quick.gestureClass) << path << ", " << what << " drawing " << i;
            ASSERT_EQ(recognizer_test::Bits(plain[i].score), recognizer_test::Bits(quick.score))
                << path << ", " << what << " drawing " << i << ": " << plain[i].score << " vs "
                << quick.score;
            ASSERT_EQ(recognizer_test::Bits(m.score), recognizer_test::Bits(quick.score));
            ASSERT_EQ(m.templateIndex, plainIndex[i]) << path << ", " << what << " drawing " << i;
        }
    }
}

std::vector<PointCloud> RecordedClouds(const std::string& participant) {
    std::vector<PointCloud> clouds;
    for (const std::string& file : recognizer_test::UnistrokeFiles())
        if (participant.empty() || file.find("/" + participant + "/") != std::string::npos)
            clouds.emplace_back(engine::recognizer::TemplateReader::ReadDataFile(file).name,
                                recognizer_test::RawPoints(file));
    return clouds;
}

// Every `every`-th recorded drawing, then the authored templates, then the awkward ones: a duplicate
// (ties), an empty name, an unusable cloud.
std::vector<PointCloud> MixedTemplates(const std::vector<PointCloud>& recorded, std::size_t every) {
    std::vector<PointCloud> templates;
    for (std::size_t i = 0; i < recorded.size(); i += every)
        templates.push_back(recorded[i]);
    for (const char* f : {"heart.xml", "check.xml", "cross.xml"})
        templates.emplace_back(f, recognizer_test::RawPoints(recognizer_test::DataFile(f)));
    templates.push_back(templates[1]);
    templates.emplace_back("", recognizer_test::RawPoints(recognizer_test::DataFile("check.xml")));
    templates.emplace_back("Dot", std::vector<Point>{{1, 1, 0}});
    return templates;
}

// Both paths run many times slower under the address sanitizer, so that build classifies fewer
// drawings: the first of the full run's random ones (same seed), every few recorded ones.
#if defined(__SANITIZE_ADDRESS__)
constexpr int RandomDrawings = 300;
constexpr std::size_t EveryRecorded = 5;
#else
constexpr int RandomDrawings = 2500;
constexpr std::size_t EveryRecorded = 1;
#endif

} // namespace

TEST(FastClassifier, AgreesWithThePlainPathOnRandomDrawings) {
    std::mt19937 rng(20240611);
    std::vector<PointCloud> randomTemplates;
    while (randomTemplates.size() < 24) {
        PointCloud c("r" + std::to_string(randomTemplates.size()), recognizer_test::RandomDrawing(rng));
        randomTemplates.push_back(c);
    }
    randomTemplates.push_back(randomTemplates[3]); // an exact tie
    std::vector<PointCloud> drawings;
    for (int i = 0; i < RandomDrawings; ++i)
        drawings.emplace_back("", recognizer_test::RandomDrawing(rng));
    // Some drawings equal a template, so distances of 0 and exact ties occur.
    for (int i = 0; i < 24; i += 4)
        drawings.push_back(randomTemplates[static_cast<std::size_t>(i)]);
    ExpectSameAnswers(randomTemplates, drawings, "random templates");
    ExpectSameAnswers(MixedTemplates(RecordedClouds("s02"), 30), drawings, "recorded templates");
}

TEST(FastClassifier, AgreesWithThePlainPathOnRecordedDrawings) {
    const auto all = RecordedClouds("");
    ASSERT_GE(all.size(), 1000u);
    std::vector<PointCloud> drawings;
    for (std::size_t i = 0; i < all.size(); i += EveryRecorded)
        drawings.push_back(all[i]);
    ExpectSameAnswers(MixedTemplates(RecordedClouds("s03"), 20), drawings, "recorded");
}

TEST(FastClassifier, ReportsTheTemplateIndex) {
    const std::vector<PointCloud> templates = {
        PointCloud("Check", recognizer_test::RawPoints(recognizer_test::DataFile("check.xml"))),
        PointCloud("Heart", recognizer_test::RawPoints(recognizer_test::DataFile("heart.xml")))};
    const FastClassifier fast(templates);
    EXPECT_EQ(fast.TemplateCount(), 2);
    const auto m = fast.ClassifyIndex(
        PointCloud("", recognizer_test::RawPoints(recognizer_test::DataFile("heart.xml"))));
    EXPECT_EQ(m.templateIndex, 1);
    EXPECT_EQ(m.score, 1.0f);
    EXPECT_EQ(fast.ClassifyIndex(PointCloud()).templateIndex, -1);
    EXPECT_EQ(FastClassifier().Classify(templates[0]).gestureClass, "No match");
}

TEST(FastClassifier, OffersItsKernelsBestFirstAndThePortableOneLast) {
    const auto paths = FastClassifier::Paths();
    ASSERT_FALSE(paths.empty());
    EXPECT_EQ(paths.back(), "portable");
#ifdef QUILL_EXPECTED_BEST_PATH
    // Builds for a target whose SIMD kernel must be there (WebAssembly, Arm) name it.
    EXPECT_EQ(paths.front(), QUILL_EXPECTED_BEST_PATH);
#endif
    FastClassifier fast;
    EXPECT_EQ(std::string(fast.PathName()), paths.front());
    EXPECT_FALSE(fast.UsePath("no such kernel"));
    EXPECT_EQ(std::string(fast.PathName()), paths.front());
    EXPECT_TRUE(fast.UsePath("portable"));
    EXPECT_EQ(std::string(fast.PathName()), "portable");
}
