// gesture-tool rates, pack, and the other commands on sets whose templates hold several drawings or
// whose entries refuse a shape, run as a content author runs them.
#include "GestureToolRun.h"
#include "RecognizerTestData.h"
#include "platform/recognizer/TemplateReader.h"
#include "platform/recognizer/TemplateWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using engine::recognizer::Point;
using engine::recognizer::TemplateData;
using engine::recognizer::TemplateReader;
using engine::recognizer::TemplateWriter;
using gesture_tool_test::Lines;
using gesture_tool_test::Slurp;
using recognizer_test::DataFile;

namespace {

// An L in two strokes: across to the right, then down from its right end.
constexpr const char* kEll =
    "f1 press 100 500\nf2 move 200 500\nf3 move 300 500\nf4 release\n"
    "f8 press 300 500\nf9 move 300 400\nf10 move 300 300\nf11 move 300 200\nf12 release\n";

// content/GestureSet/{Heart,Check,Cross}.xml and a set of Heart (choice one), Check (choice two) and
// Cross, a shape the set refuses; the tool runs from the folder above content.
class GestureToolRatesTest : public gesture_tool_test::ToolFolderTest {
protected:
    void SetUp() override {
        MakeRoot("gesture-tool-rates");
        for (const auto& [from, to] :
             {std::pair{"heart.xml", "Heart.xml"}, {"check.xml", "Check.xml"}, {"cross.xml", "Cross.xml"}})
            fs::copy_file(DataFile(from), root / "content" / "GestureSet" / to);
        Write("content/set.json", R"({"gestureDatas":[
            {"gestureName":"Heart","gestureTextAsset":"GestureSet/Heart","minPassingScore":0.8,"index":0},
            {"gestureName":"Check","gestureTextAsset":"GestureSet/Check","minPassingScore":0.8,"index":1},
            {"gestureName":"Cross","gestureTextAsset":"GestureSet/Cross","index":-1}]})");
    }
};

const std::string kHeart = "content/GestureSet/Heart.xml";
const std::string kCheck = "content/GestureSet/Check.xml";
const std::string kCross = "content/GestureSet/Cross.xml";

} // namespace

TEST_F(GestureToolRatesTest, RatesCountsRightOtherAndRejectedPerEntryAndNegativesAcceptedAsAnything) {
    // Meant as a heart: a heart (right), a check (taken for Check), a cross (refused). A check meant as
    // a check. Negatives: a cross (refused) and a heart (accepted as Heart).
    const std::string args = "rates content/set.json --entry Heart " + kHeart + " " + kCheck + " " + kCross +
                             " --entry Check " + kCheck + " --negative " + kCross + " " + kHeart;
    std::string out;
    ASSERT_EQ(Tool(args, &out), 0) << err;
    EXPECT_EQ(out, "Heart\t3 drawings\tright 1 (33.3 %)\tother 1 (33.3 %)\trejected 1 (33.3 %)"
                   "\tscores as it: lowest 1, 2 % below 1, median 1\tnegatives as it: highest 1\n"
                   "Check\t1 drawing\tright 1 (100.0 %)\tother 0 (0.0 %)\trejected 0 (0.0 %)"
                   "\tscores as it: lowest 1, 2 % below 1, median 1\n"
                   "positives\t4 drawings\tright 2 (50.0 %)\tother 1 (25.0 %)\trejected 1 (25.0 %)\n"
                   "negatives\t2 drawings\taccepted 1 (50.0 %)\tas Heart 1\n");

    ASSERT_EQ(Tool(args + " --list", &out), 0) << err;
    const auto lines = Lines(out);
    ASSERT_EQ(lines.size(), 7u) << out;
    EXPECT_EQ(lines[4], "missed\t" + kCheck + "\tmeant Heart\tCheck 1 accepted");
    EXPECT_EQ(lines[5], "missed\t" + kCross + "\tmeant Heart\tCross 1 rejected");
    EXPECT_EQ(lines[6], "negative\t" + kHeart + "\tHeart 1 accepted");

    // Limits: every entry's right share at least, the negatives' accepted share at most.
    const struct {
        const char* limits;
        int code;
        const char* verdict;
    } cases[] = {
        {"--at-least 30 --at-most 50", 0,
         "meets at least 30 % right for every entry and at most 50 % of negatives accepted"},
        {"--at-least 34", 1, "falls short of at least 34 % right for every entry"},
        {"--at-most 49.5", 1, "falls short of at most 49.5 % of negatives accepted"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Tool(args + " " + c.limits, &out), c.code) << c.limits << err;
        EXPECT_EQ(Lines(out).back(), std::string("content/set.json\t") + c.verdict) << c.limits;
    }
}

TEST_F(GestureToolRatesTest, RatesPlaysScriptsAndTheirVariantsAsVaryMakesThem) {
    Write("ell.input", kEll);
    std::string out;
    ASSERT_EQ(Tool("record Ell content/GestureSet/Ell.xml --script ell.input"), 0) << err;
    Write(
        "content/ell.json",
        R"({"gestureDatas":[{"gestureName":"Ell","gestureTextAsset":"GestureSet/Ell","minPassingScore":0.5}]})");
    // The script itself, recorded as the game records it, is its own template exactly.
    ASSERT_EQ(Tool("rates content/ell.json --entry Ell ell.input", &out), 0) << err;
    EXPECT_EQ(Lines(out).at(0).rfind("Ell\t1 drawing\tright 1 (100.0 %)\tother 0 (0.0 %)\trejected 0 (0.0 %)"
                                     "\tscores as it: lowest 1,",
                                     0),
              0u)
        << out;
    // Its made-up variants are the very drawings `vary` writes from it with the same seed.
    std::string inMemory, written;
    ASSERT_EQ(Tool("rates content/ell.json --entry Ell ell.input --vary 6 --seed 3", &inMemory), 0) << err;
    ASSERT_EQ(Tool("vary ell.input made --count 6 --seed 3"), 0) << err;
    ASSERT_EQ(Tool("rates content/ell.json --entry Ell made", &written), 0) << err;
    EXPECT_EQ(Lines(inMemory).at(0).rfind("Ell\t6 drawings\t", 0), 0u) << inMemory;
    EXPECT_EQ(inMemory, written);
}

TEST_F(GestureToolRatesTest, RatesRefusesWhatItCannotMeasure) {
    Write("forever.input", "f1 press 10 10\nf2 move 50 50\nf99999 release\n");
    const struct {
        std::string args;
        const char* message;
    } cases[] = {
        {"rates content/set.json", "rates needs drawings"},
        {"rates content/set.json " + kHeart, "comes before any --entry NAME or --negative"},
        {"rates content/set.json --entry", "--entry needs a NAME"},
        {"rates content/set.json --entry Heart", "--entry Heart is followed by no DRAWING"},
        {"rates content/set.json --entry Love " + kHeart, "content/set.json: has no entry \"Love\""},
        {"rates content/set.json --entry Cross " + kCross,
         "entry 2 \"Cross\": a shape the set refuses (index -1)"},
        {"rates content/set.json --negative " + kHeart + " --vary 1000", "--vary needs a whole number"},
        {"rates content/set.json --negative " + kHeart + " --at-most 101", "--at-most needs a share"},
        {"rates content/set.json --negative " + kHeart + " --wobble", "unknown option \"--wobble\""},
        {"rates content/set.json --negative missing.xml", "missing.xml: cannot open the file"},
        {"rates content/set.json --negative forever.input",
         "forever.input: the script runs for 99999 frames"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Tool(c.args), 2) << c.args;
        EXPECT_NE(err.find(c.message), std::string::npos) << c.args << "\n" << err;
    }
}

TEST_F(GestureToolRatesTest, PackWritesOneTemplateFileOfSeveralDrawingsThatSetsLoad) {
    Write("scripts/ell.input", kEll);
    Write("scripts/pair.xml", TemplateWriter::WriteAll(std::vector<TemplateData>{
                                  {"X~a", recognizer_test::RawPoints(DataFile("cross.xml"))},
                                  {"X~b", recognizer_test::RawPoints(DataFile("check.xml"))}}));
    std::string out;
    ASSERT_EQ(
        Tool("pack Heart content/GestureSet/Hearts.xml " + kHeart + " scripts/ell.input scripts/pair.xml",
             &out),
        0)
        << err;
    const auto drawings = TemplateReader::ReadAllDataFile((root / "content/GestureSet/Hearts.xml").string());
    ASSERT_EQ(drawings.size(), 4u);
    std::size_t points = 0;
    for (const auto& d : drawings) {
        EXPECT_EQ(d.name, "Heart");
        points += d.points.size();
    }
    EXPECT_EQ(out, "content/GestureSet/Hearts.xml: 4 drawings, " + std::to_string(points) +
                       " points, read back as \"Heart\"\n");
    EXPECT_EQ(drawings[0].points, recognizer_test::RawPoints(DataFile("heart.xml")));
    const std::string text = Slurp(root / "content/GestureSet/Hearts.xml");
    for (const char* stored :
         {"Name = \"Heart\"", "Name = \"Heart~ell\"", "Name = \"Heart~pair-1\"", "Name = \"Heart~pair-2\""})
        EXPECT_NE(text.find(stored), std::string::npos) << stored;
    // The script is recorded as `record --script` records it.
    ASSERT_EQ(Tool("record Ell ell.xml --script scripts/ell.input"), 0) << err;
    EXPECT_EQ(drawings[1].points, TemplateReader::ReadDataFile((root / "ell.xml").string()).points);

    // A set of it knows every drawing: the check drawn exactly is a Heart now.
    Write("content/hearts.json",
          R"({"gestureDatas":[{"gestureName":"Heart","gestureTextAsset":"GestureSet/Hearts"}]})");
    ASSERT_EQ(Tool("classify content/hearts.json " + kCheck + " ell.xml", &out), 0) << err;
    EXPECT_EQ(out, kCheck + "\tHeart\t1\taccepted\nell.xml\tHeart\t1\taccepted\n");
    ASSERT_EQ(Tool("points content/GestureSet/Hearts.xml", &out), 0) << err;
    EXPECT_EQ(Lines(out).size(), 4u * 33u);
    EXPECT_EQ(Lines(out).at(33), "# drawing 2");

    // Nothing is written for a source that makes no drawing.
    Write("scripts/dot.input", "f1 press 10 10\nf3 release\n");
    EXPECT_EQ(Tool("pack Heart content/GestureSet/Dots.xml " + kHeart + " scripts/dot.input"), 2);
    EXPECT_NE(err.find("scripts/dot.input: cannot make a template"), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(root / "content/GestureSet/Dots.xml"));
    EXPECT_EQ(Tool("pack Heart content/GestureSet/Dots.xml"), 2);
}

TEST_F(GestureToolRatesTest, CheckComparesEachPicturedDrawingWithTheOtherSymbolsDrawings) {
    // Heart: the heart and a near copy drawn another way. Check: the check and a near copy of the heart.
    // Love: a near copy too, but a shape the set refuses.
    const auto heart = recognizer_test::RawPoints(DataFile("heart.xml"));
    const auto near = [&](float k) {
        std::vector<Point> p = heart;
        for (Point& q : p)
            q.y += k * std::cos(q.x);
        return p;
    };
    Write("content/GestureSet/Hearts.xml",
          TemplateWriter::WriteAll(std::vector<TemplateData>{{"Heart", heart}, {"Heart~twin", near(3.0f)}}));
    Write("content/GestureSet/Checks.xml",
          TemplateWriter::WriteAll(std::vector<TemplateData>{
              {"Check", recognizer_test::RawPoints(DataFile("check.xml"))}, {"Check~odd", near(4.0f)}}));
    Write("content/GestureSet/Love.xml", TemplateWriter::Write("Love", near(2.0f)));
    Write("content/alike.json", R"({"gestureDatas":[
        {"gestureName":"Heart","gestureTextAsset":"GestureSet/Hearts","minPassingScore":0.8,"index":0},
        {"gestureName":"Check","gestureTextAsset":"GestureSet/Checks","minPassingScore":0.85,"index":1},
        {"gestureName":"Love","gestureTextAsset":"GestureSet/Love","minPassingScore":0.5,"index":-1}]})");
    std::string out;
    EXPECT_EQ(Tool("check content/alike.json", &out), 1) << err;
    // The heart's picture against the check's odd drawing; not the two drawings that are no picture,
    // nor the drawings of one entry, nor the refused shape.
    const auto lines = Lines(out);
    ASSERT_EQ(lines.size(), 2u) << out;
    EXPECT_EQ(
        lines[0].rfind("content/alike.json: entry 0 \"Heart\" (drawing 1) and entry 1 \"Check\" (drawing 2) "
                       "are too alike: each scores ",
                       0),
        0u)
        << out;
    EXPECT_NE(lines[0].find("at or above 0.800000012 (the lower minPassingScore)"), std::string::npos) << out;
    EXPECT_EQ(lines[1], "content/alike.json: 3 entries, 1 problems");
}
