/*
 * Feeds XML text and files to TemplateReader and checks the names, points, stroke ids and error
 * messages that result. ReadData and its relatives give the raw name and points, while Read,
 * ReadFile and ReadAll give normalised clouds. Template wraps a body in a complete one-drawing
 * document, and ErrorOf turns a thrown TemplateError into a string, so that the tables of bad
 * input can pair each text with a fragment of its expected message.
 */
#include "platform/recognizer/TemplateReader.h"
#include "RecognizerTestData.h"
#include "platform/recognizer/TemplateError.h"

#include <gtest/gtest.h>

using engine::recognizer::Point;
using engine::recognizer::TemplateError;
using engine::recognizer::TemplateReader;

namespace {

std::string Template(const std::string& name, const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Gesture Name=\"" + name + "\">\n" + body +
           "</Gesture>\n";
}
// Two different points in one stroke are enough for a usable cloud, so tests that are not about
// the points can pass this body to Read.
const std::string TwoPoints = "<Stroke><Point X=\"0\" Y=\"0\"/><Point X=\"10\" Y=\"5\"/></Stroke>\n";

// The message of the TemplateError thrown by f, or "" when it throws none.
template <typename F> std::string ErrorOf(F f) {
    // Only TemplateError is caught. An exception of another type leaves this function and makes
    // GoogleTest fail the test.
    try {
        f();
    } catch (const TemplateError& e) {
        return e.what();
    }
    return "";
}

} // namespace

TEST(TemplateReader, NormalisesNames) {
    // Only the last '~' and what follows it are cut, so "a~b~c" keeps its first '~'. Underscores
    // become spaces, and a name that is nothing but a suffix ends up empty.
    const std::pair<const char*, const char*> cases[] = {
        {"Heart~3", "Heart"}, {"thumbs_up", "thumbs up"}, {"a~b~c", "a~b"},
        {"x_y~2", "x y"},     {"Circle", "Circle"},       {"~7", ""},
    };
    for (const auto& [stored, expected] : cases) {
        EXPECT_EQ(TemplateReader::NormaliseName(stored), expected) << stored;
        // Read must apply the same rule to the Name attribute, and must accept a template whose
        // name becomes empty.
        EXPECT_EQ(TemplateReader::Read(Template(stored, TwoPoints), "t.xml").Name(), expected) << stored;
    }
}

TEST(TemplateReader, NumbersStrokesFromMinusOneAndKeepsDocumentOrder) {
    const std::string xml = Template("S", "<Point X=\"1\" Y=\"2\"/>"
                                          "<Stroke><Point X=\"3\" Y=\"4\"/><Point X=\"5\" Y=\"6\"/></Stroke>"
                                          "<Stroke><Point X=\"7.5\" Y=\"-8.25\"/></Stroke>");
    const auto data = TemplateReader::ReadData(xml, "s.xml");
    // The point before the first Stroke gets -1, and each Stroke tag then raises the id by one.
    // The fractions 7.5 and -8.25 are exact in binary, so plain equality works.
    const std::vector<Point> expected = {{1, 2, -1}, {3, 4, 0}, {5, 6, 0}, {7.5f, -8.25f, 1}};
    EXPECT_EQ(data.points, expected);
    EXPECT_EQ(data.name, "S");
}

TEST(TemplateReader, ActsOnStartTagsAnywhereAndIgnoresEverythingElse) {
    // Nested elements, unknown elements and attributes, comments, text, a BOM; the last name wins.
    const std::string xml =
        "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<!-- made by hand -->\n"
        "<Root Version=\"2\"><Gesture Name=\"First\" Subject=\"1\"/>\n"
        "<Group><Stroke/><Other><Point X=\"1\" Y=\"1\" T=\"99\" Pressure=\"0.5\"/></Other>"
        "text<Point Y=\"3\" X=\"2\">ignored</Point></Group>"
        "<Gesture Name=\"Second_one~4\"/></Root>";
    const auto data = TemplateReader::ReadData(xml, "n.xml");
    EXPECT_EQ(data.name, "Second one");
    // The empty Stroke element has already raised the id from -1 to 0, so both points belong to
    // stroke 0 although they lie outside that element. Their nesting depth and the order of X and
    // Y make no difference.
    const std::vector<Point> expected = {{1, 1, 0}, {2, 3, 0}};
    EXPECT_EQ(data.points, expected);
}

TEST(TemplateReader, ReadsEveryRecordedDrawing) {
    const auto files = recognizer_test::UnistrokeFiles();
    // Keeps the loop from passing on a nearly empty data folder without having tested much.
    ASSERT_GE(files.size(), 1000u);
    for (const std::string& file : files) {
        const auto cloud = TemplateReader::ReadFile(file);
        EXPECT_TRUE(cloud.IsUsable()) << file;
        EXPECT_FALSE(cloud.Name().empty()) << file;
        // Every point of these recordings is expected to lie outside any Stroke element, so the id
        // stays at its starting value. ASSERT ends the test at the first wrong point rather than
        // reporting thousands.
        for (const Point& p : TemplateReader::ReadDataFile(file).points)
            ASSERT_EQ(p.strokeId, -1) << file;
    }
}

TEST(TemplateReader, PredefinedAndNumericEntitiesAndSkippedSectionsAreRead) {
    const std::string xml =
        "<?xml version=\"1.0\"?><!-- a & b < c --><Gesture Name=\"a&amp;b&#33;&#x21;&lt;&apos;&quot;&gt;\">"
        "<![CDATA[ & < ]]><Point X=\"1\" Y=\"1\"/><Point X=\"2\" Y=\"2\"/></Gesture>";
    // Decimal 33 and hexadecimal 21 are the same character, hence the two exclamation marks. The
    // raw '&' and '<' inside the comment and the CDATA section must not raise the errors they
    // cause in an attribute value.
    EXPECT_EQ(TemplateReader::ReadData(xml, "ok.xml").name, "a&b!!<'\">");
}

TEST(TemplateReader, RejectsMalformedTemplatesWithAMessageNamingTheSource) {
    // Each entry pairs a text with a fragment of its message. The first ones break the XML itself,
    // then come entities and raw special characters, missing attributes, bad numbers, and last the
    // templates that parse but have no points or no drawable stroke. "1e39" is a proper decimal
    // number, yet above the float maximum of about 3.4e38, so it has a message of its own.
    const std::pair<std::string, std::string> cases[] = {
        {"", "no root element"},
        {"just text", "not well-formed XML"},
        {"<Gesture Name=\"a\"><Stroke><Point X=\"1\" Y=\"1\"/></Gesture>", "not well-formed XML"},
        {"<Gesture Name=\"a\"/><Gesture Name=\"b\"/>", "second root element"},
        {"<Gesture Name=\"a\"></Gesture>trailing", "text outside the root"},
        {Template("a", "<Point X=\"1\" X=\"2\" Y=\"1\"/>"), "attribute \"X\" repeated"},
        {"<Gesture Name=\"a&foo;\"><Point X=\"1\" Y=\"1\"/><Point X=\"2\" Y=\"2\"/></Gesture>",
         "undefined entity '&foo;'"},
        {Template("a", "<Point X=\"1\" Y=\"1\"/>&nbsp;<Point X=\"2\" Y=\"2\"/>"),
         "undefined entity '&nbsp;'"},
        {"<Gesture Name=\"a<b\"><Point X=\"1\" Y=\"1\"/><Point X=\"2\" Y=\"2\"/></Gesture>",
         "a raw '<' in an attribute value"},
        {Template("a", "<Point X=\"1\" Y=\"1\"/> AT&T <Point X=\"2\" Y=\"2\"/>"),
         "a '&' that starts no entity"},
        {"<Gesture><Point X=\"1\" Y=\"1\"/><Point X=\"2\" Y=\"2\"/></Gesture>",
         "\"Gesture\" without \"Name\""},
        {Template("a", "<Point Y=\"1\"/>"), "\"Point\" without \"X\""},
        {Template("a", "<Point X=\"1\"/>"), "\"Point\" without \"Y\""},
        {Template("a", "<Point X=\"abc\" Y=\"1\"/>"), "\"X\" = \"abc\", which is not a decimal number"},
        {Template("a", "<Point X=\"\" Y=\"1\"/>"), "\"X\" = \"\", which is not a decimal number"},
        {Template("a", "<Point X=\"1,5\" Y=\"1\"/>"), "\"X\" = \"1,5\", which is not a decimal number"},
        {Template("a", "<Point X=\"1\" Y=\"NaN\"/>"), "\"Y\" = \"NaN\", which is not a decimal number"},
        {Template("a", "<Point X=\"inf\" Y=\"1\"/>"), "which is not a decimal number"},
        {Template("a", "<Point X=\"1e39\" Y=\"1\"/>"), "outside the range of a 32-bit float"},
        {Template("a", ""), "no \"Point\" elements"},
        {Template("a", "<Stroke><Point X=\"1\" Y=\"1\"/></Stroke>"), "cannot be normalised"},
        {Template("a", "<Point X=\"1\" Y=\"1\"/><Point X=\"1\" Y=\"1\"/>"), "cannot be normalised"},
        {Template("a", "<Stroke><Point X=\"1\" Y=\"1\"/></Stroke><Stroke><Point X=\"9\" Y=\"9\"/></Stroke>"),
         "cannot be normalised"},
    };
    for (const auto& [xml, problem] : cases) {
        const std::string& text = xml; // a structured binding cannot be captured in C++17 mode's clang
        const std::string message = ErrorOf([&] { TemplateReader::Read(text, "GestureSet/Bad.xml"); });
        // With a start position of 0, rfind can only match at the beginning, so this tests that
        // the message starts with the source name. If nothing was thrown, the message is empty and
        // both checks fail.
        EXPECT_EQ(message.rfind("GestureSet/Bad.xml: ", 0), 0u) << xml << "\n -> " << message;
        EXPECT_NE(message.find(problem), std::string::npos) << xml << "\n -> " << message;
    }
}

TEST(TemplateReader, ErrorsTellTheLine) {
    const std::string xml = Template("a", "<Point X=\"1\" Y=\"1\"/>\n<Point X=\"2\" Y=\"oops\"/>\n");
    EXPECT_NE(ErrorOf([&] { TemplateReader::Read(xml, "f.xml"); }).find("f.xml: line 4: "),
              std::string::npos);
}

TEST(TemplateReader, AcceptsTheNumberFormsAuthoringToolsWrite) {
    // Covers a sign of either kind, a missing digit before or after the decimal point, and
    // exponents with either letter case and a leading zero.
    const std::string xml = Template(
        "n", "<Stroke><Point X=\"-1.5\" Y=\"+2\"/><Point X=\".5\" Y=\"3.\"/><Point X=\"1E-05\" Y=\"2e3\"/>"
             "</Stroke>");
    // 1e-5 has no exact binary form, so equality holds only if the reader rounds to the same float
    // as the compiler does for the literal.
    const std::vector<Point> expected = {{-1.5f, 2, 0}, {0.5f, 3, 0}, {1e-5f, 2000, 0}};
    EXPECT_EQ(TemplateReader::ReadData(xml, "n.xml").points, expected);
}

TEST(TemplateReader, FileErrorsNameThePath) {
    const std::string missing = recognizer_test::DataFile("no-such-template.xml");
    const std::string message = ErrorOf([&] { TemplateReader::ReadFile(missing); });
    EXPECT_EQ(message.rfind(missing + ": cannot open", 0), 0u) << message;
    // A folder given in place of a file must get its own message.
    EXPECT_NE(ErrorOf([&] { TemplateReader::ReadFile(RECOGNIZER_TEST_DATA_DIR); }).find("is a folder"),
              std::string::npos);
}

TEST(TemplateReader, ReadsTheAuthoredTemplates) {
    const std::pair<const char*, const char*> files[] = {
        {"heart.xml", "Heart"}, {"check.xml", "Check"}, {"cross.xml", "Cross"}};
    for (const auto& [file, name] : files) {
        const auto cloud = TemplateReader::ReadFile(recognizer_test::DataFile(file));
        EXPECT_EQ(cloud.Name(), name);
        EXPECT_TRUE(cloud.IsUsable());
    }
    // The cross is drawn in two strokes. Its first id is 0 and not -1, so its points must lie
    // inside Stroke elements.
    const auto cross = TemplateReader::ReadDataFile(recognizer_test::DataFile("cross.xml")).points;
    EXPECT_EQ(cross.front().strokeId, 0);
    EXPECT_EQ(cross.back().strokeId, 1);
}

TEST(TemplateReader, AFileOfSeveralDrawingsGivesEachWithItsOwnStrokes) {
    // The two names differ only by a '~' suffix and so count as one symbol. The second Gesture
    // sits inside a Group, which must not hide it.
    const std::string xml =
        "<?xml version=\"1.0\"?>\n<Gestures>\n"
        "<Gesture Name=\"Tape~top\"><Stroke><Point X=\"0\" Y=\"0\"/><Point X=\"4\" Y=\"0\"/></Stroke>"
        "<Stroke><Point X=\"4\" Y=\"4\"/><Point X=\"0\" Y=\"4\"/></Stroke></Gesture>\n"
        "<!-- drawn the other way -->\n"
        "<Group><Gesture Name=\"Tape\"><Point X=\"9\" Y=\"9\"/><Stroke><Point X=\"1\" Y=\"2\"/>"
        "<Point X=\"3\" Y=\"5\"/></Stroke></Gesture></Group>\n</Gestures>\n";
    const auto data = TemplateReader::ReadAllData(xml, "tape.xml");
    ASSERT_EQ(data.size(), 2u);
    EXPECT_EQ(data[0].name, "Tape");
    // Ids 0 and 1 come from the two Stroke elements of the first drawing alone.
    EXPECT_EQ(data[0].points, (std::vector<Point>{{0, 0, 0}, {4, 0, 0}, {4, 4, 1}, {0, 4, 1}}));
    EXPECT_EQ(data[1].name, "Tape");
    EXPECT_EQ(data[1].points,
              (std::vector<Point>{{9, 9, -1}, {1, 2, 0}, {3, 5, 0}})); // counting starts again
    const auto clouds = TemplateReader::ReadAll(xml, "tape.xml");
    ASSERT_EQ(clouds.size(), 2u);
    EXPECT_TRUE(clouds[1].IsUsable());
    // One drawing is asked for: the first, as a symbol's picture shows it.
    EXPECT_EQ(TemplateReader::ReadData(xml, "tape.xml").points, data[0].points);
    EXPECT_EQ(TemplateReader::Read(xml, "tape.xml").Points(), clouds[0].Points());
    // Any other root holds one drawing, as it always did.
    EXPECT_EQ(TemplateReader::ReadAll(Template("One", TwoPoints), "one.xml").size(), 1u);
}

TEST(TemplateReader, RejectsFilesOfSeveralDrawingsThatDoNotHoldOneSymbol) {
    const auto several = [](const std::string& body) { return "<Gestures>" + body + "</Gestures>"; };
    // A complete, valid drawing. Where a case contains it, the error must come from what is placed
    // around it.
    const std::string ok = "<Gesture Name=\"A\">" + TwoPoints + "</Gesture>";
    // Names are compared after normalising, so "B~2" is reported as "B", and drawings are counted
    // from 1 in messages. A Stroke or Point outside every Gesture is an error under this root,
    // while under any other root it counts towards the one drawing.
    const std::pair<std::string, std::string> cases[] = {
        {several(""), "\"Gestures\" holds no drawing"},
        {several("<Other/>"), "\"Gestures\" holds no drawing"},
        {several(ok + "<Point X=\"1\" Y=\"1\"/>"), "a \"Point\" outside every \"Gesture\""},
        {several("<Stroke/>" + ok), "a \"Stroke\" outside every \"Gesture\""},
        {several("<Gesture Name=\"A\">" + TwoPoints + ok + "</Gesture>"), "a \"Gesture\" inside another"},
        {several(ok + "<Gesture Name=\"B~2\">" + TwoPoints + "</Gesture>"),
         "drawing 2 is named \"B\" but drawing 1 \"A\""},
        {several(ok + "<Gesture>" + TwoPoints + "</Gesture>"), "\"Gesture\" without \"Name\""},
        {several(ok + "<Gesture Name=\"A\"></Gesture>"), "drawing 2: the template has no \"Point\" elements"},
        {several(ok + "<Gesture Name=\"A\"><Point X=\"1\" Y=\"1\"/></Gesture>"),
         "drawing 2: the template cannot be normalised"},
        {several(ok + "<Gesture Name=\"A\"><Point X=\"1\" Y=\"x\"/></Gesture>"),
         "which is not a decimal number"},
    };
    for (const auto& [xml, problem] : cases) {
        const std::string& text = xml;
        // ReadAll has to report a fault in a later drawing even though the first is good; it must
        // not return the drawings read so far.
        const std::string message = ErrorOf([&] { TemplateReader::ReadAll(text, "GestureSet/Bad.xml"); });
        // As in the single-drawing test, the message must begin with the source name and contain
        // the expected fragment.
        EXPECT_EQ(message.rfind("GestureSet/Bad.xml: ", 0), 0u) << xml << "\n -> " << message;
        EXPECT_NE(message.find(problem), std::string::npos) << xml << "\n -> " << message;
    }
}
