// gesture-tool vary and measure, run as a content author runs them.
#include "GestureToolRun.h"
#include "RecognizerTestData.h"
#include "platform/recognizer/TemplateReader.h"
#include "platform/recognizer/TemplateWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using engine::recognizer::Point;
using engine::recognizer::TemplateReader;
using engine::recognizer::TemplateWriter;
using gesture_tool_test::Lines;
using gesture_tool_test::Slurp;
using recognizer_test::DataFile;

namespace {

// Checks the drawings made from one input script and the counting of how many drawings a gesture
// set takes for what they were meant to be. Each test runs the built tool in its own temporary
// folder and then reads the exit code, the printed text and the written files. Exit code 0 means
// all went as meant, 1 that some drawing was missed, and 2 that the command could not be carried
// out.
class GestureToolDrawingsTest : public gesture_tool_test::ToolFolderTest {
protected:
    // MakeRoot has to run first: it sets root and creates content/GestureSet, and copy_file fails
    // when the target folder does not exist.
    void SetUp() override {
        MakeRoot("gesture-tool-drawings");
        fs::copy_file(DataFile("heart.xml"), root / "content" / "GestureSet" / "Heart.xml");
        fs::copy_file(DataFile("check.xml"), root / "content" / "GestureSet" / "Check.xml");
    }
    // A drawing file holding a template's points under the name of what it is meant to be.
    void Drawing(const std::string& relative, const std::string& dataFile, const std::string& meant) {
        // The name and the points come from separate arguments, so a test can store a heart under
        // a check's name and stage a miss.
        Write(relative, TemplateWriter::Write(meant, recognizer_test::RawPoints(DataFile(dataFile))));
    }
};

// An L in two strokes: across to the right, then down from its right end.
constexpr const char* kEll =
    "f1 press 100 500\nf2 move 200 500\nf3 move 300 500\nf4 release\n"
    "f8 press 300 500\nf9 move 300 400\nf10 move 300 300\nf11 move 300 200\nf12 release\n";

} // namespace

// Folders a and b come from the same seed and must match byte for byte; c differs only in its
// seed. The counts further down hold for the drawings of seed 5, so another seed or count may need
// other thresholds.
TEST_F(GestureToolDrawingsTest, VaryIsRepeatableAndChangesSizeSpeedStrokeOrderAndDirection) {
    Write("Ell.input", kEll);
    std::string out;
    ASSERT_EQ(Tool("vary Ell.input a --count 12 --seed 5", &out), 0) << err;
    ASSERT_EQ(Tool("vary Ell.input b --count 12 --seed 5"), 0) << err;
    ASSERT_EQ(Tool("vary Ell.input c --count 12 --seed 6"), 0) << err;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 12);

    std::set<std::size_t> pointCounts;
    // Start values beyond any real width, so the first drawing replaces both.
    float smallest = 1e9f, largest = 0.0f;
    int acrossFirst = 0, downFirst = 0, acrossLeftward = 0;
    bool seedsDiffer = false;
    for (int k = 1; k <= 12; ++k) {
        // Numbers are padded to two digits, as in Ell~01 and Ell~12.
        const std::string file = std::string("Ell~") + (k < 10 ? "0" : "") + std::to_string(k);
        EXPECT_EQ(Slurp(root / "a" / (file + ".xml")), Slurp(root / "b" / (file + ".xml"))) << file;
        EXPECT_EQ(Slurp(root / "a" / (file + ".input")), Slurp(root / "b" / (file + ".input"))) << file;
        // One differing file among the twelve is enough, so the results are gathered here and
        // checked after the loop.
        seedsDiffer |= Slurp(root / "a" / (file + ".xml")) != Slurp(root / "c" / (file + ".xml"));

        const auto drawing = TemplateReader::ReadDataFile((root / "a" / (file + ".xml")).string());
        EXPECT_EQ(drawing.name, "Ell") << file;
        ASSERT_FALSE(drawing.points.empty());
        pointCounts.insert(drawing.points.size());
        float lo = 1e9f, hi = -1e9f;
        for (const Point& p : drawing.points) {
            lo = std::min(lo, p.x);
            hi = std::max(hi, p.x);
        }
        // Size is taken as the extent in x; the script's own L spans 100 to 300, a width of 200.
        smallest = std::min(smallest, hi - lo);
        largest = std::max(largest, hi - lo);
        // Which stroke came first, and which way the across stroke went: the strokes are tilted a
        // little at most, so across moves mostly in x and down mostly in y.
        std::vector<Point> first;
        for (const Point& p : drawing.points)
            if (p.strokeId == 0) first.push_back(p);
        // Stops the test before front() and back() are called on an empty vector, and makes sure
        // there are two points to give a direction.
        ASSERT_GE(first.size(), 2u) << file;
        // Net movement from start to end. Unvaried, the across stroke gives (200, 0) and the down
        // stroke (0, -300), so the larger part tells them apart.
        const float dx = first.back().x - first.front().x, dy = first.back().y - first.front().y;
        if (std::abs(dx) > std::abs(dy)) {
            ++acrossFirst;
            if (dx < 0) ++acrossLeftward;
        } else {
            ++downFirst;
        }
    }
    EXPECT_TRUE(seedsDiffer) << "another seed gives other drawings";
    EXPECT_GT(largest, 2.0f * smallest) << "sizes vary";
    EXPECT_GE(pointCounts.size(), 6u) << "speeds vary, so the number of recorded points does";
    EXPECT_GT(acrossFirst, 0);
    EXPECT_GT(downFirst, 0) << "some drawings begin with the other stroke";
    EXPECT_GT(acrossLeftward, 0) << "some draw a stroke the other way round";
}

// The first script presses and releases without moving, so it holds a single position and makes no
// drawing. The error must name the script, and not even the output folder may be left behind.
TEST_F(GestureToolDrawingsTest, VaryRefusesBadInput) {
    Write("dot.input", "f1 press 10 10\nf3 release\n");
    EXPECT_EQ(Tool("vary dot.input out"), 2);
    EXPECT_NE(err.find("dot.input"), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(root / "out"));
    Write("Ell.input", kEll);
    EXPECT_EQ(Tool("vary Ell.input out --count 0"), 2);
    EXPECT_EQ(Tool("vary Ell.input"), 2);
    EXPECT_EQ(Tool("vary missing.input out"), 2);
    EXPECT_NE(err.find("missing.input"), std::string::npos) << err;
}

// The part of a drawing's name before "~" says which symbol was meant. Each Tool call replaces
// err, but out changes only when it is passed, so the refusals at the end look at err alone.
TEST_F(GestureToolDrawingsTest, MeasureCountsWhatEachSetRecognisesAsMeant) {
    Write(
        "content/set.json",
        R"({"gestureDatas":[{"gestureName":"Heart","gestureTextAsset":"GestureSet/Heart","minPassingScore":0.8,"index":0},)"
        R"({"gestureName":"Check","gestureTextAsset":"GestureSet/Check","minPassingScore":0.8,"index":1}]})");
    Drawing("d/Heart~1.xml", "heart.xml", "Heart~1");
    Drawing("d/Check~1.xml", "check.xml", "Check~1");
    Drawing("d/Check~2.xml", "heart.xml", "Check~2"); // meant as a check, drawn as a heart
    std::string out;
    EXPECT_EQ(Tool("measure content/set.json d", &out), 1) << err;
    EXPECT_NE(out.find("Check\t1/2\tlowest 1\tmissed Check~2.xml as \"Heart\" 1 accepted\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("Heart\t1/1\tlowest 1\n"), std::string::npos) << out;
    // The total adds up the symbols: Heart 1 of 1 and Check 1 of 2 make 2/3.
    EXPECT_NE(out.find("content/set.json\t2/3 recognised as drawn\n"), std::string::npos) << out;

    fs::remove(root / "d" / "Check~2.xml");
    // Drawings can also be named file by file instead of by folder; with both right the exit code
    // drops to 0.
    EXPECT_EQ(Tool("measure content/set.json d/Heart~1.xml d/Check~1.xml", &out), 0) << err;
    EXPECT_NE(out.find("2/2 recognised as drawn"), std::string::npos) << out;

    // A drawing meant as a symbol the set lacks counts as a miss with exit code 1, not as an
    // error, and has no lowest score to show.
    Drawing("e/Star~1.xml", "heart.xml", "Star~1");
    EXPECT_EQ(Tool("measure content/set.json e", &out), 1);
    EXPECT_NE(out.find("Star\t0/1\t-\tnot a symbol of the set"), std::string::npos) << out;

    // Without a name there is nothing to compare the result with, so this is refused with 2, as is
    // a folder holding no drawings.
    Drawing("f/nameless.xml", "heart.xml", "");
    EXPECT_EQ(Tool("measure content/set.json f"), 2);
    EXPECT_NE(err.find("nameless.xml: the drawing has no name"), std::string::npos) << err;
    fs::create_directories(root / "empty");
    EXPECT_EQ(Tool("measure content/set.json empty"), 2);
    EXPECT_NE(err.find("no drawings"), std::string::npos) << err;
}
