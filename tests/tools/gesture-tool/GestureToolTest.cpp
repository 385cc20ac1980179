// Runs the built gesture-tool as a content author would and checks its output and exit codes.
#include "GestureToolRun.h"
#include "RecognizerTestData.h"
#include "platform/recognizer/DecimalText.h"
#include "platform/recognizer/FastClassifier.h"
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
using engine::recognizer::DecimalText;
using engine::recognizer::FastClassifier;
using engine::recognizer::Point;
using engine::recognizer::PointCloud;
using engine::recognizer::TemplateReader;
using engine::recognizer::TemplateWriter;
using gesture_tool_test::Lines;
using gesture_tool_test::Slurp;
using recognizer_test::DataFile;

namespace {

// Drives the command line tool through a shell and compares its exit code, standard output and
// standard error with fixed text or with results computed in-process by the recognizer library.
// The fixture builds a small content tree per test, the helpers write sets and drawings into it
// and return relative paths, and Tool runs the command from that folder and hands back one of
// these records. Across the tests, 0 stands for success, 1 for a rejected drawing or a problem
// found in a set, and 2 for input or usage the tool refuses.
struct ToolRun {
    int code = -1;
    std::string out;
    std::string err;
};

// Within single quotes a POSIX shell treats nothing as special except the quote itself, so each
// one is written as close, escaped quote, reopen: it's becomes 'it'\''s'. An empty string becomes
// '' and still reaches the tool as an argument.
std::string ShellQuote(const std::string& s) {
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// A content tree in a fresh folder: content/GestureSet/{Heart,Check,Cross}.xml and sets written by
// the tests, with the tool run from there.
class GestureToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side apart, and the counter
        // separates the tests within one process. A folder left by an earlier process with the
        // same id is removed before the tree is built.
        static int counter = 0;
        root = fs::temp_directory_path() /
               ("gesture-tool-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(root);
        fs::create_directories(root / "content" / "GestureSet");
        fs::create_directories(root / "content" / "Sets");
        // Only the first element spells out std::pair: the list's element type is deduced from it,
        // and the other braces convert to that type.
        for (const auto& [from, to] :
             {std::pair{"heart.xml", "Heart.xml"}, {"check.xml", "Check.xml"}, {"cross.xml", "Cross.xml"}})
            fs::copy_file(DataFile(from), root / "content" / "GestureSet" / to);
    }
    void TearDown() override { fs::remove_all(root); }

    // Each argument is quoted separately, so spaces and shell characters arrive unchanged. Every
    // call overwrites the three stream files, so a result must be taken from the returned record,
    // not from the folder later.
    ToolRun Tool(const std::vector<std::string>& args, const std::string& input = "") {
        // The temporary stream closes at the end of this statement, so the input is on disk before
        // the command starts. The file is written even when input is empty; the tool then reads
        // end of file instead of waiting on a terminal.
        std::ofstream(root / "stdin.txt", std::ios::binary) << input;
        std::string command = "cd " + ShellQuote(root.string()) + " && " + ShellQuote(GESTURE_TOOL_PATH);
        for (const std::string& a : args)
            command += " " + ShellQuote(a);
        // The redirections follow the cd, so these names resolve inside root.
        command += " <stdin.txt >stdout.txt 2>stderr.txt";
        const int status = std::system(command.c_str());
        ToolRun r;
        // std::system returns a wait status, not the exit code, and WEXITSTATUS means something
        // only after a normal exit. Otherwise the code is -1, which matches none of the expected
        // codes.
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = Slurp(root / "stdout.txt");
        r.err = Slurp(root / "stderr.txt");
        return r;
    }

    // Returns the path relative to root, the form the tool sees from its working folder, so a call
    // can stand directly in an argument list.
    std::string WriteFile(const std::string& relative, const std::string& text) {
        fs::create_directories((root / relative).parent_path());
        std::ofstream(root / relative, std::ios::binary) << text;
        return relative;
    }

    // A set with Heart (index 0) and Check (index 1), minimum scores as given.
    std::string HeartCheckSet(const std::string& heartMin = "0.9", const std::string& checkMin = "0.9") {
        // The minimums are spliced in as text, so a test controls the exact digits the tool
        // parses. Every call rewrites the same set.json, so only the latest set exists.
        return WriteFile(
            "content/Sets/set.json",
            R"({"gestureDatas":[{"gestureName":"Heart","gestureTextAsset":"GestureSet/Heart","minPassingScore":)" +
                heartMin +
                R"(,"index":0},{"gestureName":"Check","gestureTextAsset":"GestureSet/Check","minPassingScore":)" +
                checkMin +
                R"(,"index":1}],"useCustomDrawArea":false,"customRectSize":{"x":0,"y":0,"width":0,"height":0}})");
    }

    // A drawing file with the heart's points moved about a little.
    std::string WobblyHeart() {
        // A fixed sine shift of at most 6 units in x, the same on every run, which leaves the
        // shape a heart but keeps it from being an exact copy. The stored name plays no part in
        // classifying.
        std::vector<Point> points = recognizer_test::RawPoints(DataFile("heart.xml"));
        for (Point& p : points)
            p.x += 6.0f * std::sin(p.y * 0.1f);
        return WriteFile("drawings/wobbly.xml", TemplateWriter::Write("ignored name", points));
    }

    fs::path root;
};

} // namespace

// Output lines follow the order of the drawings on the command line. A single rejection turns the
// exit code to 1, yet the drawings after it are still classified and printed.
TEST_F(GestureToolTest, ClassifyPrintsOneLinePerDrawing) {
    const std::string set = HeartCheckSet();
    const ToolRun ok =
        Tool({"classify", set, "content/GestureSet/Heart.xml", "content/GestureSet/Check.xml"});
    EXPECT_EQ(ok.code, 0) << ok.err;
    EXPECT_EQ(ok.out, "content/GestureSet/Heart.xml\tHeart\t1\taccepted\n"
                      "content/GestureSet/Check.xml\tCheck\t1\taccepted\n");
    EXPECT_EQ(ok.err, "");

    // The cross is nearest to one of them but far below 0.9; the expected line comes from the library.
    const std::vector<PointCloud> templates = {TemplateReader::ReadFile(DataFile("heart.xml")),
                                               TemplateReader::ReadFile(DataFile("check.xml"))};
    const auto expected =
        FastClassifier(templates).Classify(PointCloud("", recognizer_test::RawPoints(DataFile("cross.xml"))));
    // If the cross ever reached 0.9 against these templates, the "rejected" expected below would
    // be wrong, so the test stops here.
    ASSERT_LT(expected.score, 0.9f);
    const ToolRun rejected =
        Tool({"classify", set, "content/GestureSet/Cross.xml", "content/GestureSet/Heart.xml"});
    EXPECT_EQ(rejected.code, 1);
    EXPECT_EQ(Lines(rejected.out).at(0), "content/GestureSet/Cross.xml\t" + expected.gestureClass + "\t" +
                                             DecimalText::FormatG9(expected.score) + "\trejected");
    EXPECT_EQ(Lines(rejected.out).at(1), "content/GestureSet/Heart.xml\tHeart\t1\taccepted");
}

// Pins the comparison as score >= minimum. The score is first computed in-process, then used as
// the set's own minimum, and then the minimum is raised by the smallest possible step.
TEST_F(GestureToolTest, AScoreEqualToTheMinimumIsAccepted) {
    const std::string drawing = WobblyHeart();
    const auto r =
        FastClassifier(std::vector<PointCloud>{TemplateReader::ReadFile(DataFile("heart.xml")),
                                               TemplateReader::ReadFile(DataFile("check.xml"))})
            .Classify(PointCloud("", TemplateReader::ReadDataFile((root / drawing).string()).points));
    ASSERT_EQ(r.gestureClass, "Heart");
    // Below 1, the next float up is at most 1. From exactly 1 it would fall outside the 0 to 1
    // that a set may hold, and the second run would fail for another reason.
    ASSERT_LT(r.score, 1.0f);
    const std::string exact = DecimalText::FormatG9(r.score);
    // Nine significant digits are enough to restore any float, so text, double and back to float
    // must give the same value; otherwise the equality case would test a neighbouring number.
    ASSERT_EQ(static_cast<float>(std::stod(exact)), r.score); // the set holds exactly this float

    const ToolRun equal = Tool({"classify", HeartCheckSet(exact), drawing});
    EXPECT_EQ(equal.out, drawing + "\tHeart\t" + exact + "\taccepted\n");
    EXPECT_EQ(equal.code, 0);

    // One float step above the score: the drawing still prints the same score and class, and only
    // the verdict changes.
    const std::string above = DecimalText::FormatG9(std::nextafter(r.score, 2.0f));
    const ToolRun higher = Tool({"classify", HeartCheckSet(above), drawing});
    EXPECT_EQ(higher.out, drawing + "\tHeart\t" + exact + "\trejected\n");
    EXPECT_EQ(higher.code, 1);
}

// A folder can stand in for a set, with its template files as the candidates. For a set file, the
// template paths are resolved under the content root, which is found from the set's own location
// or given by --content ahead of the command.
TEST_F(GestureToolTest, ClassifyAgainstAFolderOrWithAGivenContentRoot) {
    const ToolRun folder = Tool({"classify", "content/GestureSet", "content/GestureSet/Cross.xml"});
    EXPECT_EQ(folder.code, 0) << folder.err;
    EXPECT_EQ(folder.out, "content/GestureSet/Cross.xml\tCross\t1\taccepted\n");

    // A set outside any "content" folder needs --content.
    const std::string set =
        WriteFile("elsewhere/set.json",
                  R"({"gestureDatas":[{"gestureName":"Cross","gestureTextAsset":"GestureSet/Cross"}]})");
    const ToolRun lost = Tool({"classify", set, "content/GestureSet/Cross.xml"});
    EXPECT_EQ(lost.code, 2);
    EXPECT_NE(lost.err.find("elsewhere/set.json: cannot find the content root"), std::string::npos)
        << lost.err;
    const ToolRun given = Tool({"--content", "content", "classify", set, "content/GestureSet/Cross.xml"});
    EXPECT_EQ(given.code, 0) << given.err;
    EXPECT_EQ(given.out, "content/GestureSet/Cross.xml\tCross\t1\taccepted\n");
}

// The two degenerate files parse but hold one point and none, so they get an ordinary "No match"
// line with score 0. The missing file sits between them to show that an unreadable drawing does
// not stop the ones after it.
TEST_F(GestureToolTest, DegenerateDrawingsAreRejectedAndUnreadableOnesReported) {
    const std::string dot =
        WriteFile("drawings/dot.xml", "<Gesture Name=\"d\"><Point X=\"1\" Y=\"1\"/></Gesture>");
    const std::string none = WriteFile("drawings/none.xml", "<Gesture Name=\"d\"/>");
    const ToolRun r = Tool({"classify", HeartCheckSet(), dot, "drawings/missing.xml", none});
    // Two drawings are rejected and one cannot be read; the read error's 2 wins over the
    // rejection's 1.
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.out, dot + "\tNo match\t0\trejected\n" + none + "\tNo match\t0\trejected\n");
    EXPECT_NE(r.err.find("drawings/missing.xml: cannot open the file"), std::string::npos) << r.err;
    // One line only: the degenerate drawings are results, not errors, and add nothing to standard
    // error.
    EXPECT_EQ(Lines(r.err).size(), 1u) << r.err;
}

// Formats the library's own cloud with the same nine-digit formatter and compares the text, so
// coordinates must agree to the last digit, in the same point order and with the same stroke ids.
TEST_F(GestureToolTest, PointsPrintsTheNormalisedCloud) {
    const ToolRun r = Tool({"points", "content/GestureSet/Cross.xml"});
    ASSERT_EQ(r.code, 0) << r.err;
    const auto lines = Lines(r.out);
    const PointCloud cloud = TemplateReader::ReadFile(DataFile("cross.xml"));
    // Has to stop the test on a mismatch, since the loop indexes lines up to 31.
    ASSERT_EQ(lines.size(), 32u);
    for (std::size_t i = 0; i < 32; ++i) {
        const Point& p = cloud.Points()[i];
        EXPECT_EQ(lines[i], DecimalText::FormatG9(p.x) + " " + DecimalText::FormatG9(p.y) + " " +
                                std::to_string(p.strokeId));
    }
    EXPECT_EQ(Tool({"points", "nope.xml"}).code, 2);
}

TEST_F(GestureToolTest, CheckPassesAGoodSet) {
    const ToolRun r = Tool({"check", HeartCheckSet()});
    EXPECT_EQ(r.code, 0) << r.out << r.err;
    EXPECT_EQ(r.out, "content/Sets/set.json: 2 entries, ok\n");
}

TEST_F(GestureToolTest, CheckReportsEveryProblem) {
    // A near copy of the heart under another name, a wrong name, a repeated name, a broken template.
    std::vector<Point> twin = recognizer_test::RawPoints(DataFile("heart.xml"));
    // Moves each y by at most 3 units, close enough that both shapes score above the lower of the
    // two minimums.
    for (Point& p : twin)
        p.y += 3.0f * std::cos(p.x);
    WriteFile("content/GestureSet/Twin.xml", TemplateWriter::Write("Twin", twin));
    WriteFile("content/GestureSet/Dot.xml", "<Gesture Name=\"Dot\"><Point X=\"1\" Y=\"1\"/></Gesture>");
    const std::string set = WriteFile("content/Sets/bad.json",
                                      R"({"gestureDatas":[
            {"gestureName":"Heart","gestureTextAsset":"GestureSet/Heart","minPassingScore":0.8},
            {"gestureName":"Twin","gestureTextAsset":"GestureSet/Twin","minPassingScore":0.95},
            {"gestureName":"Love","gestureTextAsset":"GestureSet/Check"},
            {"gestureName":"Heart","gestureTextAsset":"GestureSet/Cross","index":1},
            {"gestureName":"Dot","gestureTextAsset":"GestureSet/Dot"}]})");
    const ToolRun r = Tool({"check", set});
    EXPECT_EQ(r.code, 1);
    const auto lines = Lines(r.out);
    // Looks for a fragment in any line, so the order of the reports is left open; only the summary
    // has a fixed place, at the end.
    const auto has = [&](const std::string& fragment) {
        for (const auto& l : lines)
            if (l.find(fragment) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(has("entry 0 \"Heart\" and entry 1 \"Twin\" are too alike")) << r.out;
    // The lower of 0.8 and 0.95 decides. It prints as 0.800000012 because the float nearest to 0.8
    // is shown with nine digits.
    EXPECT_TRUE(has("at or above 0.800000012 (the lower minPassingScore)")) << r.out;
    EXPECT_TRUE(has("entry 2 \"Love\": the template is named \"Check\"")) << r.out;
    EXPECT_TRUE(has("entry 3 \"Heart\": the name is already used by entry 0")) << r.out;
    EXPECT_TRUE(has("entry 3 \"Heart\": the template is named \"Cross\"")) << r.out;
    EXPECT_TRUE(has("entry 4 \"Dot\": ")) << r.out;
    EXPECT_TRUE(has("cannot be normalised")) << r.out;
    // Five problems for five entries is a coincidence: the Heart and Twin pair counts once, Love
    // once, the second Heart twice (repeated name and wrong template name) and Dot once.
    EXPECT_EQ(lines.back(), "content/Sets/bad.json: 5 entries, 5 problems");
}

TEST_F(GestureToolTest, RecordWritesTheCanonicalTemplate) {
    // Covers what the point format allows: whole-line and trailing comments, blank lines, leading
    // spaces and exponents, with -1e1 read as -10. Four lines carry points.
    const std::string input =
        "# a small L\n0 0 0\n\n0 10 0   # down\n  5.5 10 0\n# second stroke\n20 -1e1 1\n";
    const ToolRun r = Tool({"record", "Ell_shape~2", "ell.xml"}, input);
    ASSERT_EQ(r.code, 0) << r.err;
    // On reading back, the underscore becomes a space and everything from "~" on is dropped, so
    // Ell_shape~2 reads as "Ell shape".
    EXPECT_EQ(r.out, "ell.xml: 4 points, reads back as \"Ell shape\"\n");
    const std::vector<Point> points = {{0, 0, 0}, {0, 10, 0}, {5.5f, 10, 0}, {20, -10, 1}};
    // The file keeps the name as typed and the points as entered, not normalised, byte for byte
    // what the library writer produces.
    EXPECT_EQ(Slurp(root / "ell.xml"), TemplateWriter::Write("Ell_shape~2", points));
    // Exit code 1 rather than 2: the new file reads as a drawing, but the L is not accepted as a
    // heart, check or cross.
    EXPECT_EQ(Tool({"classify", "content/GestureSet", "ell.xml"}).code, 1);
}

// Line numbers in the messages start at 1. The last case parses well, but two identical points
// have no extent to scale, so it fails only when the template is made.
TEST_F(GestureToolTest, RecordRefusesBadInputAndWritesNothing) {
    const std::pair<std::string, std::string> cases[] = {
        {"0 0 0\n1 1\n", "stdin: line 2: expected \"X Y STROKE\", got 2 fields"},
        {"0 0 0\n1,5 1 0\n", "stdin: line 2: X \"1,5\" is not a decimal number"},
        {"0 nan 0\n", "stdin: line 1: Y \"nan\" is not a decimal number"},
        {"0 0 0.5\n", "stdin: line 1: STROKE \"0.5\" is not a whole number"},
        {"# nothing\n\n", "stdin: no points given"},
        {"3 3 0\n3 3 0\n", "the points cannot make a template"},
    };
    for (const auto& [input, message] : cases) {
        const ToolRun r = Tool({"record", "X", "out.xml"}, input);
        EXPECT_EQ(r.code, 2) << input;
        EXPECT_NE(r.err.find(message), std::string::npos) << input << " -> " << r.err;
        EXPECT_FALSE(fs::exists(root / "out.xml")) << input;
    }
}

TEST_F(GestureToolTest, RecordBoundsFramesAndPoints) {
    std::string manyLines;
    // The loop includes 100000, giving 100,001 points, one more than the limit.
    for (int i = 0; i <= 100000; ++i)
        manyLines += std::to_string(i % 7) + " " + std::to_string(i % 11) + " 0\n";
    // Each once played frame by frame for ever, or grew without end: exit 2, a message, nothing written.
    const struct {
        std::string script; // empty: `input` goes to standard input
        std::string input;
        std::string message;
    } cases[] = {
        {"f1 press 1 1\nf999999999999 release\n", "",
         "frame 999999999999 lies past the ten minutes (36000 frames"},
        {"1e12 press 1 1\n", "", "1e+12 s lies past the ten minutes"},
        {"f1 press 1 1\nf2 move 5 5\nf36000 release\n", "", ""}, // ten minutes exactly: it records
        {"", manyLines, "stdin: more than 100000 points"},
    };
    // An empty message marks the case that must succeed. A press on frame 1 held until the release
    // on frame 36000 gives points for frames 1 to 35999, as the release adds none.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script.substr(0, 30));
        std::vector<std::string> args = {"record", "X", "out.xml"};
        if (!c.script.empty()) {
            std::ofstream(root / "long.input") << c.script;
            args.insert(args.end(), {"--script", "long.input"});
        }
        const ToolRun r = Tool(args, c.input);
        if (c.message.empty()) {
            EXPECT_EQ(r.code, 0) << r.err; // 35,999 held frames: within the points bound
            EXPECT_NE(r.out.find("out.xml: 35999 points"), std::string::npos) << r.out;
        } else {
            EXPECT_EQ(r.code, 2);
            EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
            EXPECT_FALSE(fs::exists(root / "out.xml"));
        }
        // The succeeding case leaves out.xml behind, and the next case expects it absent. Removing
        // a file that is not there is no error.
        fs::remove(root / "out.xml");
    }
}

TEST_F(GestureToolTest, BadUsageAndBadSetsExitWithTwoAndOneClearLine) {
    // Each set(...) names the set file and queues its text; it is written just before its case runs.
    std::vector<std::string> texts;
    // The whole table is built before any case runs and all the sets share one path, so writing
    // here would leave only the last text. The index into texts travels after "#" instead: the
    // first call returns content/Sets/s.json#0.
    const auto set = [&](const std::string& json) {
        texts.push_back(json);
        return "content/Sets/s.json#" + std::to_string(texts.size() - 1);
    };
    const std::string drawing = "content/GestureSet/Heart.xml";
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {{}, "no command given"},
        {{"draw"}, "unknown command \"draw\""},
        {{"classify", HeartCheckSet()}, "classify needs a SET and at least one DRAWING"},
        {{"classify", "content/Sets/none.json", drawing}, "content/Sets/none.json: cannot open the file"},
        {{"classify", set("{\"gestureDatas\":["), drawing},
         "content/Sets/s.json: not a valid JSON gesture set"},
        {{"classify", set(R"({"gestureDatas":[],"extra":1})"), drawing}, "s.json: unknown key \"extra\""},
        {{"classify",
          set(R"({"gestureDatas":[{"gestureName":"Heart","gestureTextAsset":"GestureSet/Heart","scale":1}]})"),
          drawing},
         "s.json: entry 0: unknown key \"scale\""},
        {{"classify",
          set(R"({"gestureDatas":[{"gestureName":"Heart","gestureTextAsset":"GestureSet/Heart","minPassingScore":"0.9"}]})"),
          drawing},
         "s.json: entry 0: \"minPassingScore\" must be a number, not string"},
        {{"classify",
          set(R"({"gestureDatas":[{"gestureName":"Heart","gestureTextAsset":"GestureSet/Heart","minPassingScore":90}]})"),
          drawing},
         "\"minPassingScore\" is 90, outside 0 to 1"},
        {{"classify",
          set(R"({"gestureDatas":[{"gestureName":"Heart","gestureTextAsset":"GestureSet/Heart","index":0.5}]})"),
          drawing},
         "entry 0: \"index\" must be a whole number"},
        {{"classify", set(R"({"gestureDatas":[{"gestureTextAsset":"GestureSet/Heart"}]})"), drawing},
         "entry 0: \"gestureName\" is missing"},
        {{"classify", set(R"({"gestureDatas":[{"gestureName":"Heart"}]})"), drawing},
         "entry 0 \"Heart\": \"gestureTextAsset\" is missing"},
        {{"classify",
          set(R"({"gestureDatas":[{"gestureName":"Heart","gestureTextAsset":"../content/GestureSet/Heart"}]})"),
          drawing},
         "\"gestureTextAsset\" \"../content/GestureSet/Heart\" uses \"..\""},
        {{"classify", set(R"({"gestureDatas":[{"gestureName":"Heart","gestureTextAsset":"/etc/passwd"}]})"),
          drawing},
         "is absolute"},
        {{"classify", set(R"({"useCustomDrawArea":1})"), drawing},
         "\"useCustomDrawArea\" must be true or false"},
        {{"classify",
          set(R"({"gestureDatas":[{"gestureName":"Heart","gestureTextAsset":"GestureSet/Nope"}]})"), drawing},
         "s.json: entry 0 \"Heart\": " + (root / "content" / "GestureSet" / "Nope.xml").string() +
             ": cannot open"},
        {{"classify",
          set(R"({"gestureDatas":[{"gestureName":"A","gestureTextAsset":"GestureSet/Heart"},{"gestureName":"A","gestureTextAsset":"GestureSet/Check"}]})"),
          drawing},
         "entry 1 \"A\": the name is already used by entry 0"},
        {{"check"}, "check needs exactly one SET"},
        {{"points"}, "points needs exactly one FILE"},
        {{"record", "X"}, "record needs a NAME and an OUT.xml"},
        {{"accuracy", "content", "--trials", "x"}, "accuracy: unexpected \"--trials\""},
        {{"--content"}, "--content needs a folder"},
    };
    // Taken by copy because the arguments are edited in place and the table is const.
    for (Case c : cases) {
        for (std::string& a : c.args) {
            // rfind with position 0 tests for a prefix, so only the marked arguments are changed.
            // For content/Sets/s.json#3, hash is 19, the text after it selects texts[3], and the
            // erase leaves the plain path that the tool is given.
            if (const auto hash = a.find('#'); a.rfind("content/Sets/s.json#", 0) == 0) {
                WriteFile("content/Sets/s.json", texts.at(std::stoul(a.substr(hash + 1))));
                a.erase(hash);
            }
        }
        const ToolRun r = Tool(c.args);
        std::string shown;
        for (const auto& a : c.args)
            shown += a + " ";
        EXPECT_EQ(r.code, 2) << shown;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << shown << "\n -> " << r.err;
        // Errors begin with the tool's name, and standard output stays empty, so a script reading
        // results never picks up part of a failed run.
        EXPECT_EQ(r.err.rfind("gesture-tool: ", 0), 0u) << r.err;
        EXPECT_EQ(r.out, "") << shown;
    }
}

// Checks the shape of the report, not the percentages: (3 participants + 1 total) times 2 template
// counts makes 8 lines, with s01 at 1 per symbol first and the total at 3 per symbol last.
TEST_F(GestureToolTest, AccuracyReportsPercentagesPerParticipant) {
    const ToolRun r = Tool({"accuracy", recognizer_test::UnistrokeDir(), "--trials", "1"});
    ASSERT_EQ(r.code, 0) << r.err;
    const auto lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 8u) << r.out; // 3 participants and the total, for 1 and 3 templates per symbol
    EXPECT_EQ(lines[0].rfind("s01\t1 per symbol\t", 0), 0u) << lines[0];
    EXPECT_EQ(lines[7].rfind("all\t3 per symbol\t", 0), 0u) << lines[7];
    EXPECT_NE(lines[7].find(" %"), std::string::npos);
}

TEST_F(GestureToolTest, BenchPrintsMedianMicrosecondsOnTheChosenKernel) {
    const std::string set = HeartCheckSet();
    const std::string drawing = WobblyHeart();
    // Runs once for each kernel the library lists, so the test follows whatever Paths() returns
    // instead of naming kernels itself.
    for (const std::string& path : FastClassifier::Paths()) {
        const ToolRun r =
            Tool({"bench", set, drawing, "content/GestureSet/Cross.xml", "--rounds", "3", "--path", path});
        ASSERT_EQ(r.code, 0) << path << ": " << r.err;
        const auto lines = Lines(r.out);
        ASSERT_EQ(lines.size(), 3u) << r.out;
        // Two templates from the Heart and Check set, and two drawings, the wobbly heart and the
        // cross.
        EXPECT_EQ(lines[0], "templates 2 drawings 2 rounds 3 path " + path);
        for (const auto& [line, label] :
             {std::pair{lines[1], "match_us "}, {lines[2], "normalise_match_us "}}) {
            ASSERT_EQ(line.rfind(label, 0), 0u) << line;
            // Timings differ from run to run, so the number after the label only has to parse and
            // be above zero.
            EXPECT_GT(std::stod(line.substr(std::string(label).size())), 0.0) << line;
        }
    }
    // An unknown kernel name is refused, and the message must also mention "portable", a name that
    // can be used instead.
    const ToolRun unknown = Tool({"bench", set, drawing, "--path", "nonsense"});
    EXPECT_EQ(unknown.code, 2);
    EXPECT_NE(unknown.err.find("unknown --path \"nonsense\""), std::string::npos) << unknown.err;
    EXPECT_NE(unknown.err.find("portable"), std::string::npos) << unknown.err;
    EXPECT_EQ(Tool({"bench", set, "drawings/missing.xml"}).code, 2);
    EXPECT_EQ(Tool({"bench", set}).code, 2);
}
