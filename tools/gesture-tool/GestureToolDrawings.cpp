// gesture-tool vary and measure: made-up drawings of a symbol, and how many drawings a set recognises.
#include "DrawingVariants.h"
#include "GestureSet.h"
#include "GestureTool.h"
#include "ToolError.h"

#include "platform/recognizer/DecimalText.h"
#include "platform/recognizer/FastClassifier.h"
#include "platform/recognizer/PointCloud.h"
#include "platform/recognizer/TemplateError.h"
#include "platform/recognizer/TemplateReader.h"
#include "platform/recognizer/TemplateWriter.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>

using namespace engine::recognizer;
namespace fs = std::filesystem;

namespace {

std::string Quote(const std::string& s) {
    return "\"" + s + "\"";
}

// The text goes to a sibling with ".tmp" added to its name and is then renamed onto path, so a
// failed write throws while the file already at path is still untouched.
void WriteText(const fs::path& path, const std::string& text) {
    const fs::path temporary = path.string() + ".tmp";
    {
        // Binary mode keeps "\n" line ends on Windows too, and trunc drops whatever an interrupted
        // run left under the temporary name.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        // Buffered text may not have reached the disk yet. Without the flush, a full disk could
        // show up first in the destructor, which reports nothing.
        out.flush();
        if (!out) throw ToolError(temporary.string() + ": cannot write");
    }
    // The block above has closed the stream by now; Windows may refuse to rename a file that is
    // still open.
    std::error_code ec;
    fs::rename(temporary, path, ec);
    if (ec) throw ToolError(path.string() + ": cannot write (" + ec.message() + ")");
}

// A folder stands for the *.xml files directly in it, not those in subfolders. Anything else is
// passed on as a single path, even if no such file exists, and is left to the reader.
std::vector<std::string> DrawingFiles(const std::string& arg) {
    std::vector<std::string> files;
    std::error_code ec;
    if (fs::is_directory(arg, ec)) {
        for (const auto& entry : fs::directory_iterator(arg, ec))
            if (entry.path().extension() == ".xml" && entry.is_regular_file(ec))
                files.push_back(entry.path().string());
        // A folder that cannot be opened gives an empty iteration with ec set, so it is reported
        // here and not as a folder without drawings.
        if (ec) throw ToolError(arg + ": cannot list the folder (" + ec.message() + ")");
        // Directory iteration has no specified order; sorting gives the same report from run to
        // run.
        std::sort(files.begin(), files.end());
        if (files.empty()) throw ToolError(arg + ": no drawings (*.xml) in the folder");
    } else {
        files.push_back(arg);
    }
    return files;
}

} // namespace

int GestureTool::Vary(const std::vector<std::string>& argsIn) {
    std::vector<std::string> args;
    int count = 12;
    unsigned seed = 1;
    std::string name;
    for (std::size_t i = 0; i < argsIn.size(); ++i) {
        const std::string& a = argsIn[i];
        if (a == "--count" || a == "--seed") {
            // A missing value and one ParseInt cannot read both become -1, which the range tests
            // below refuse along with other bad numbers.
            const int value = i + 1 < argsIn.size() ? DecimalText::ParseInt(argsIn[i + 1]).value_or(-1) : -1;
            if (a == "--count" && (value < 1 || value > 999))
                return Usage("vary: --count needs a whole number from 1 to 999");
            if (a == "--seed" && value < 0) return Usage("vary: --seed needs a whole number from 0");
            if (a == "--count")
                count = value;
            else
                seed = static_cast<unsigned>(value);
            ++i;
        } else if (a == "--name") {
            if (i + 1 >= argsIn.size() || argsIn[i + 1].empty()) return Usage("vary: --name needs a NAME");
            name = argsIn[++i];
        } else {
            // Unknown words count as positional arguments, so the test for exactly two after the
            // loop is what turns away a stray one.
            args.push_back(a);
        }
    }
    if (args.size() != 2) return Usage("vary needs a SCRIPT and an OUTDIR");
    const std::string& scriptPath = args[0];
    const fs::path outDir = args[1];
    // "scripts/Tape.input" gives "Tape". The name goes into the file names, the stored names and
    // the seed.
    if (name.empty()) name = fs::path(scriptPath).stem().string();

    // The symbol as its script draws it, back in screen pixels (the recording negates y).
    std::vector<DrawingVariants::Stroke> strokes;
    int lastStroke = -1;
    for (const Point& p : ReadScriptedPoints(scriptPath, 60)) {
        // A change of strokeId opens a new stroke. The empty() test covers the first point
        // whatever its id, so back() below has a stroke to work on.
        if (strokes.empty() || p.strokeId != lastStroke) strokes.emplace_back();
        lastStroke = p.strokeId;
        strokes.back().push_back({p.x, -p.y});
    }
    std::vector<Point> all;
    for (std::size_t s = 0; s < strokes.size(); ++s)
        for (const glm::vec2& p : strokes[s])
            all.push_back({p.x, p.y, static_cast<int>(s)});
    if (!PointCloud(name, all).IsUsable())
        throw ToolError(scriptPath +
                        ": the script draws no usable symbol (it needs a stroke with two different points)");

    std::error_code ec;
    // This comes after the usability test, so an unusable script leaves no empty folder behind. A
    // folder that exists already is no error.
    fs::create_directories(outDir, ec);
    if (ec) throw ToolError(outDir.string() + ": cannot create the folder (" + ec.message() + ")");
    // The drawings are successive Next calls on this one object. Building it inside the loop would
    // start from the same seed for each drawing.
    DrawingVariants variants(strokes, DrawingVariants::SeedFor(seed, name));
    for (int k = 1; k <= count; ++k) {
        char number[16];
        // Drawing 3 of Tape becomes "Tape~03". From 100 on the number has three digits, so sorting
        // by file name no longer follows the drawing order there.
        std::snprintf(number, sizeof number, "%02d", k);
        const std::string stored = name + "~" + number;
        std::string summary;
        const std::string body = variants.Next(summary);
        const fs::path input = outDir / (stored + ".input");
        WriteText(input, "# " + name + " drawn by a made-up player (gesture-tool vary " +
                             fs::path(scriptPath).filename().string() + ", seed " + std::to_string(seed) +
                             ", drawing " + std::to_string(k) + "):\n# " + summary + "\n" + body);
        // The points come from the file just written, not from body, so the .xml holds what its
        // .input really records.
        const std::vector<Point> points = ReadScriptedPoints(input.string(), 60);
        if (!PointCloud(stored, points).IsUsable())
            throw ToolError(input.string() + ": the variant records no usable drawing");
        const fs::path xml = outDir / (stored + ".xml");
        TemplateWriter::WriteFile(xml.string(), stored, points);
        out_ << xml.string() << '\t' << points.size() << " points\t" << summary << '\n';
    }
    return 0;
}

// A drawing is correct when the best class is the name stored in it and the set also accepts that
// result. One miss is enough for exit code 1, which lets a build step use the command as a test.
int GestureTool::Measure(const std::vector<std::string>& args) {
    if (args.size() < 2) return Usage("measure needs a SET and at least one DRAWING or folder of drawings");
    GestureSet set = GestureSet::Load(args[0], contentRoot_);
    const std::vector<PointCloud> templates = set.LoadTemplates();
    const auto byName = set.EntriesByName();
    const FastClassifier classifier(templates);

    struct Row {
        int total = 0;
        int correct = 0;
        // Lowered by correct drawings alone, and printed only if there was one, so this starting
        // value is not shown for a row without any.
        float lowest = 1.0f;
        std::vector<std::string> misses;
    };
    std::map<std::string, Row> rows;
    // The map sorts by name; this keeps the order in which the names first turned up, for the
    // report.
    std::vector<std::string> order;
    for (std::size_t a = 1; a < args.size(); ++a) {
        for (const std::string& path : DrawingFiles(args[a])) {
            TemplateData drawing;
            try {
                drawing = TemplateReader::ReadDataFile(path);
            } catch (const TemplateError& e) {
                throw ToolError(e.what());
            }
            // The drawing's stored name says what it is meant to be; the game names every drawing "".
            const std::string meant = drawing.name;
            if (meant.empty())
                throw ToolError(path + ": the drawing has no name, so it cannot say what it should be");
            // Has to come before rows[meant], which creates the row and would make count() true.
            if (!rows.count(meant)) order.push_back(meant);
            Row& row = rows[meant];
            const Result r = classifier.Classify(PointCloud("", drawing.points));
            const bool accepted = set.AcceptedEntry(byName, r) >= 0;
            ++row.total;
            // The right class with a refused score is still a miss, listed for example as "Tape"
            // 0.75 rejected.
            if (r.gestureClass == meant && accepted) {
                ++row.correct;
                row.lowest = std::min(row.lowest, r.score);
            } else {
                row.misses.push_back(fs::path(path).filename().string() + " as " + Quote(r.gestureClass) +
                                     " " + DecimalText::FormatG9(r.score) +
                                     (accepted ? " accepted" : " rejected"));
            }
        }
    }
    int total = 0, correct = 0;
    for (const std::string& meant : order) {
        const Row& row = rows[meant];
        total += row.total;
        correct += row.correct;
        out_ << meant << '\t' << row.correct << '/' << row.total << '\t'
             << (row.correct > 0 ? "lowest " + DecimalText::FormatG9(row.lowest) : std::string("-"));
        // A name the set lacks keeps its row and counts in the totals, so a misspelt stored name
        // is visible in the report.
        if (!byName.count(meant)) out_ << "\tnot a symbol of the set";
        for (const std::string& m : row.misses)
            out_ << "\tmissed " << m;
        out_ << '\n';
    }
    out_ << set.Path() << '\t' << correct << '/' << total << " recognised as drawn\n";
    // Each argument has given at least one counted drawing or thrown, so 0/0 cannot pass as
    // success.
    return correct == total ? 0 : 1;
}
