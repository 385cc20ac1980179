// gesture-tool rates and pack: how fairly a set judges drawings meant as its symbols and drawings of
// other shapes, and template files that hold several drawings of a symbol.
#include "DrawingVariants.h"
#include "GestureSet.h"
#include "GestureTool.h"
#include "ToolError.h"

#include "gestures/GestureJudge.h"
#include "platform/core/ContentError.h"
#include "platform/core/Runtime.h"
#include "platform/input/model/Input.h"
#include "platform/input/model/ScriptedInput.h"
#include "platform/recognizer/DecimalText.h"
#include "platform/recognizer/FastClassifier.h"
#include "platform/recognizer/PointCloud.h"
#include "platform/recognizer/TemplateError.h"
#include "platform/recognizer/TemplateReader.h"
#include "platform/recognizer/TemplateWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <set>

using namespace engine::recognizer;
namespace fs = std::filesystem;

namespace {

std::string Quote(const std::string& s) {
    return "\"" + s + "\"";
}

// The size test must come first: for a shorter s the subtraction would wrap round and compare
// would throw. Case matters, so ".XML" does not match ".xml".
bool EndsWith(const std::string& s, const std::string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// A script longer than this is no drawing; refusing it keeps a stray frame number from playing for hours.
constexpr long MaxScriptFrames = 36000; // ten minutes at 60 frames a second

// Plays a script frame by frame at 60 frames a second and records it as the game records a drawing with
// the whole screen as its draw area (as `record --script` does): a press begins the next stroke, every
// frame the primary button is held adds the pointer as (x, -y, stroke).
std::vector<Point> RecordScript(const engine::ScriptedInput& parsed, const std::string& source) {
    // The last frame on which an event falls. Times in seconds are rounded up to a whole frame:
    // 1.01 s is 60.6 frames, so frame 61. The length is checked before playing starts.
    long last = 0;
    for (const auto& e : parsed.events())
        last = std::max(last, e.byFrame ? e.frame : static_cast<long>(std::ceil(e.time * 60.0)));
    if (last > MaxScriptFrames)
        throw ToolError(source + ": the script runs for " + std::to_string(last) + " frames, more than " +
                        std::to_string(MaxScriptFrames) + " (ten minutes): it is no drawing");
    // Playing works on a copy, so the caller's parsed script stays as it was. It is shared because
    // the input source list takes a shared pointer.
    auto script = std::make_shared<engine::ScriptedInput>(parsed);
    engine::Runtime rt; // the script plays into a runtime of its own
    // The Input functions take no runtime argument, so rt has to be installed before the source is
    // added and the frames are played.
    engine::Input::Install(rt);
    engine::Input::AddSource(script);
    std::vector<Point> points;
    int stroke = -1;
    // Frames count from 1, so the first is played at 1/60 s, and the script is asked whether it
    // has finished before each one.
    for (long frame = 1; !script->Finished(); ++frame) {
        engine::Input::BeginFrame(static_cast<double>(frame) / 60.0, frame);
        // The stroke number goes up before the point is added, so the frame of the press already
        // belongs to the new stroke. The first press takes it from -1 to 0.
        if (engine::Input::GetMouseButtonDown(0)) ++stroke;
        // The stroke test drops points from a button that is held without a press having been
        // seen, which would otherwise be stored as stroke -1.
        if (engine::Input::GetMouseButton(0) && stroke >= 0) {
            const glm::vec3 p = engine::Input::mousePosition();
            points.push_back({p.x, -p.y, stroke});
        }
    }
    return points;
}

// A content error leaves as a ToolError with its text unchanged, the same treatment template
// errors get below.
std::shared_ptr<engine::ScriptedInput> ParseScript(const std::string& path) {
    try {
        return engine::ScriptedInput::FromFile(path);
    } catch (const engine::ContentError& e) {
        throw ToolError(e.what());
    }
}

// One drawing to judge: its points and where it came from.
struct Drawing {
    std::string source; // the file, with "#k" for the k-th drawing of a file of several, "~k" for a variant
    std::vector<Point> points;
};

// The drawings of one argument: a template file (each drawing in it), a scripted input file (recorded,
// or `vary` of its variants made from it), or a folder of such files.
std::vector<Drawing> Drawings(const std::string& arg, int variants, unsigned seed) {
    std::vector<std::string> files;
    std::error_code ec;
    if (fs::is_directory(arg, ec)) {
        for (const auto& entry : fs::directory_iterator(arg, ec)) {
            const std::string name = entry.path().string();
            // Only the folder itself is searched. The name is tested first, so the file system is
            // asked only about entries with a fitting ending.
            if ((EndsWith(name, ".xml") || EndsWith(name, ".input")) && entry.is_regular_file(ec))
                files.push_back(name);
        }
        if (ec) throw ToolError(arg + ": cannot list the folder (" + ec.message() + ")");
        // A script beside a drawing of its own name is where that drawing came from (as `vary` and
        // `record` leave them): the drawing counts, once.
        const std::set<std::string> all(files.begin(), files.end());
        // "Tape.input" loses its six-character ending and is looked up as "Tape.xml"; if that
        // exists, the script is dropped. The set is a copy made beforehand, so erasing does not
        // disturb the lookup. A script named directly as an argument does not pass through here
        // and is kept.
        std::erase_if(files, [&](const std::string& f) {
            return EndsWith(f, ".input") && all.count(f.substr(0, f.size() - 6) + ".xml");
        });
        // Directory order is unspecified; sorting keeps the judging order, and with it the --list
        // lines, the same between runs.
        std::sort(files.begin(), files.end());
        if (files.empty()) throw ToolError(arg + ": no drawings (*.xml, *.input) in the folder");
    } else {
        files.push_back(arg);
    }
    std::vector<Drawing> out;
    for (const std::string& file : files) {
        // Whatever does not end in ".input" is read as a template file, so a file named directly
        // needs no ".xml" ending.
        if (!EndsWith(file, ".input")) {
            std::vector<TemplateData> all;
            try {
                all = TemplateReader::ReadAllDataFile(file);
            } catch (const TemplateError& e) {
                throw ToolError(e.what());
            }
            // The "#k" suffix counts from 1 and appears only for a file of several drawings. The
            // points can be moved out because the list is discarded afterwards.
            for (std::size_t k = 0; k < all.size(); ++k)
                out.push_back(
                    {all.size() > 1 ? file + "#" + std::to_string(k + 1) : file, std::move(all[k].points)});
            continue;
        }
        const std::vector<Point> recorded = RecordScript(*ParseScript(file), file);
        // With no variants asked for, the recording itself is the drawing. Otherwise the variants
        // replace it and the recording is not judged as well.
        if (variants == 0) {
            out.push_back({file, recorded});
            continue;
        }
        // The symbol back in screen pixels, as `vary` takes it.
        std::vector<DrawingVariants::Stroke> strokes;
        // Consecutive points with the same strokeId form one stroke; y is negated again to undo
        // what RecordScript did.
        for (std::size_t i = 0; i < recorded.size(); ++i) {
            if (i == 0 || recorded[i].strokeId != recorded[i - 1].strokeId) strokes.emplace_back();
            strokes.back().push_back({recorded[i].x, -recorded[i].y});
        }
        if (!PointCloud("", recorded).IsUsable())
            throw ToolError(
                file + ": the script draws no usable symbol (it needs a stroke with two different points)");
        // The seed depends on the file's stem, not on its folder or its place in the list, so
        // adding other files leaves it unchanged. It is also the seed `vary` takes for this script
        // when given the same --seed and no --name.
        DrawingVariants made(strokes, DrawingVariants::SeedFor(seed, fs::path(file).stem().string()));
        for (int k = 1; k <= variants; ++k) {
            std::string summary;
            const std::string text = made.Next(summary);
            const std::string source = file + "~" + std::to_string(k);
            // The variant is parsed from memory and nothing is written to disk; source gives error
            // messages a name to show.
            out.push_back({source, RecordScript(*engine::ScriptedInput::Parse(text, source), source)});
        }
    }
    return out;
}

std::string Count(int n) {
    return std::to_string(n) + (n == 1 ? " drawing" : " drawings");
}

// 3 of 8 gives "3 (37.5 %)". A total of 0 gives 0.0 and not a division by zero.
std::string Share(int count, int total) {
    char text[48];
    std::snprintf(text, sizeof text, "%d (%.1f %%)", count, total > 0 ? 100.0 * count / total : 0.0);
    return text;
}

// The limits are compared with this unrounded value, not with the text from Share: 2374 of 2500 is
// 94.96, which prints as "95.0 %" but still falls short of --at-least 95.
double Percent(int count, int total) {
    return total > 0 ? 100.0 * count / total : 0.0;
}

// Both ends of the range are allowed. Unreadable text and numbers outside it both give nullopt, so
// the caller needs one test.
std::optional<double> ParsePercent(const std::string& text) {
    const auto v = DecimalText::ParseFloat(text);
    if (!v || *v < 0.0f || *v > 100.0f) return std::nullopt;
    return static_cast<double>(*v);
}

// The score below which `share` of the sorted scores lie (the lowest for a share of 0).
float Quantile(const std::vector<float>& sorted, double share) {
    // With 120 scores a share of 0.02 gives 2.4, so index 2, which has two scores before it. With
    // 9 scores the median is index 4, the middle one. With few scores the 2 % value is simply the
    // lowest.
    const auto k = static_cast<std::size_t>(std::floor(share * static_cast<double>(sorted.size())));
    // The min keeps a share of 1 inside the vector. The scores must be in ascending order and not
    // empty, since size() - 1 would wrap round for an empty vector.
    return sorted[std::min(k, sorted.size() - 1)];
}

} // namespace

// The whole command line is sorted into groups first, then the set is loaded and the drawings
// judged, and printing starts after the last one. An error in a drawing therefore leaves no
// half-finished table. Options such as --vary and --seed hold for all groups, wherever they stand.
int GestureTool::Rates(const std::vector<std::string>& argsIn) {
    if (argsIn.empty()) return Usage("rates needs a SET");
    int variants = 0;
    unsigned seed = 1;
    bool list = false;
    std::optional<double> atLeast, atMost;
    // Which entry the next drawings are meant as; "" for negatives.
    struct Group {
        std::string meant;
        bool negative = false;
        std::vector<std::string> paths;
    };
    std::vector<Group> groups;
    for (std::size_t i = 1; i < argsIn.size(); ++i) {
        const std::string& a = argsIn[i];
        const bool hasValue = i + 1 < argsIn.size();
        if (a == "--entry") {
            if (!hasValue || argsIn[i + 1].empty()) return Usage("rates: --entry needs a NAME");
            // Opens a group that takes the paths after it until the next --entry or --negative.
            // Two groups may name the same entry; their drawings are counted in one row.
            groups.push_back({argsIn[++i], false, {}});
        } else if (a == "--negative") {
            groups.push_back({"", true, {}});
        } else if (a == "--vary" || a == "--seed") {
            // As in Vary, -1 stands for a missing or unreadable value and fails the range tests.
            const int value = hasValue ? DecimalText::ParseInt(argsIn[i + 1]).value_or(-1) : -1;
            if (a == "--vary" && (value < 0 || value > 999))
                return Usage("rates: --vary needs a whole number from 0 to 999");
            if (a == "--seed" && value < 0) return Usage("rates: --seed needs a whole number from 0");
            if (a == "--vary")
                variants = value;
            else
                seed = static_cast<unsigned>(value);
            ++i;
        } else if (a == "--at-least" || a == "--at-most") {
            // A missing value and a bad one both end as nullopt, so the one message below serves
            // for either.
            const auto v = hasValue ? ParsePercent(argsIn[i + 1]) : std::nullopt;
            if (!v) return Usage("rates: " + a + " needs a share in per cent, from 0 to 100");
            (a == "--at-least" ? atLeast : atMost) = v;
            ++i;
        } else if (a == "--list") {
            list = true;
        } else if (a.rfind("--", 0) == 0) {
            return Usage("rates: unknown option " + Quote(a));
        } else {
            if (groups.empty())
                return Usage("rates: " + Quote(a) + " comes before any --entry NAME or --negative");
            groups.back().paths.push_back(a);
        }
    }
    if (groups.empty())
        return Usage("rates needs drawings: --entry NAME DRAWING... or --negative DRAWING...");

    GestureSet set = GestureSet::Load(argsIn[0], contentRoot_);
    const std::vector<PointCloud> templates = set.LoadTemplates();
    const auto byName = set.EntriesByName();
    const FastClassifier classifier(templates);

    // Per entry meant: how its drawings fared; per entry: negatives taken for it.
    struct Row {
        // A drawing adds one to total and one to exactly one of the other three, so right, other
        // and rejected sum to total.
        int total = 0, right = 0, other = 0, rejected = 0;
        std::vector<float> rightScores; // classified as the entry, whatever the minimum
    };
    // Keys are positions in set.Entries(), which is how the report finds the names again. The
    // separate order list keeps the sequence of the command line.
    std::map<std::size_t, Row> rows;
    std::vector<std::size_t> order;
    int negatives = 0, negativesAccepted = 0;
    std::map<std::size_t, int> negativesAs;
    std::map<std::size_t, float> negativeHighest; // highest score of a negative classified as the entry
    std::vector<std::string> listed;

    for (const Group& g : groups) {
        if (g.paths.empty())
            return Usage("rates: " + (g.negative ? std::string("--negative") : "--entry " + g.meant) +
                         " is followed by no DRAWING");
        std::size_t meant = 0;
        if (!g.negative) {
            const auto it = byName.find(g.meant);
            // A name the set does not have stops the run, because its drawings could never count
            // as right.
            if (it == byName.end()) throw ToolError(set.Path() + ": has no entry " + Quote(g.meant));
            if (!GestureJudge::StartsAChoice(set.Entries()[it->second].index))
                throw ToolError(set.Describe(it->second) + ": a shape the set refuses (index " +
                                std::to_string(set.Entries()[it->second].index) +
                                "), so no drawing is meant as it; give its drawings with --negative");
            meant = it->second;
            // Tested before rows[meant] below creates the row. Once the row exists, a later group
            // for the same entry adds to it and does not appear a second time in the report.
            if (!rows.count(meant)) order.push_back(meant);
        }
        for (const std::string& path : g.paths) {
            for (const Drawing& d : Drawings(path, variants, seed)) {
                const Result r = classifier.Classify(PointCloud("", d.points));
                // The position of the entry the set accepts the result as, or a negative number if
                // it accepts none.
                const int accepted = set.AcceptedEntry(byName, r);
                // The entry of the best class whatever its score, unlike accepted. Keeping the two
                // apart lets the report show scores that were turned down.
                const auto named = byName.find(r.gestureClass);
                const std::string verdict = r.gestureClass + " " + DecimalText::FormatG9(r.score) +
                                            (accepted >= 0 ? " accepted" : " rejected");
                if (g.negative) {
                    ++negatives;
                    // Taken before the accepted test, so rejected negatives count towards the
                    // highest score too. Entries that start no choice are left out. A new map
                    // entry starts at 0 and is raised by max.
                    if (named != byName.end() &&
                        GestureJudge::StartsAChoice(set.Entries()[named->second].index))
                        negativeHighest[named->second] = std::max(negativeHighest[named->second], r.score);
                    // A rejected negative is the wanted outcome: it stays in the total but is not
                    // listed.
                    if (accepted < 0) continue;
                    ++negativesAccepted;
                    ++negativesAs[static_cast<std::size_t>(accepted)];
                    if (list) listed.push_back("negative\t" + d.source + "\t" + verdict);
                    continue;
                }
                Row& row = rows[meant];
                ++row.total;
                // Added before the verdict is looked at, so the scores include drawings of the
                // right class that were rejected. The quantiles then show what another minimum
                // score would let through.
                if (named != byName.end() && named->second == meant) row.rightScores.push_back(r.score);
                if (accepted == static_cast<int>(meant)) {
                    ++row.right;
                    continue;
                }
                // Not right means either accepted as a different entry or accepted as none; the
                // conditional picks the counter to raise.
                ++(accepted >= 0 ? row.other : row.rejected);
                if (list) listed.push_back("missed\t" + d.source + "\tmeant " + g.meant + "\t" + verdict);
            }
        }
    }

    bool met = true;
    Row all;
    for (const std::size_t e : order) {
        Row& row = rows[e];
        // front() and Quantile both rely on ascending order.
        std::sort(row.rightScores.begin(), row.rightScores.end());
        // The sum takes over the counts alone; its rightScores stays empty and is not read.
        all.total += row.total;
        all.right += row.right;
        all.other += row.other;
        all.rejected += row.rejected;
        out_ << set.Entries()[e].gestureName << '\t' << Count(row.total) << "\tright "
             << Share(row.right, row.total) << "\tother " << Share(row.other, row.total) << "\trejected "
             << Share(row.rejected, row.total);
        if (!row.rightScores.empty())
            out_ << "\tscores as it: lowest " << DecimalText::FormatG9(row.rightScores.front())
                 << ", 2 % below " << DecimalText::FormatG9(Quantile(row.rightScores, 0.02)) << ", median "
                 << DecimalText::FormatG9(Quantile(row.rightScores, 0.5));
        // Comparable with the scores before it on the line: if the lowest is 0.8 and the highest
        // negative 0.7, a minimum between them separates the two.
        if (negatives > 0 && negativeHighest.count(e))
            out_ << "\tnegatives as it: highest " << DecimalText::FormatG9(negativeHighest[e]);
        out_ << '\n';
        // Tested entry by entry, so a good overall share does not make up for one weak entry.
        if (atLeast && Percent(row.right, row.total) < *atLeast) met = false;
    }
    if (!order.empty())
        out_ << "positives\t" << Count(all.total) << "\tright " << Share(all.right, all.total) << "\tother "
             << Share(all.other, all.total) << "\trejected " << Share(all.rejected, all.total) << '\n';
    if (negatives > 0) {
        out_ << "negatives\t" << Count(negatives) << "\taccepted " << Share(negativesAccepted, negatives);
        // Accepted negatives broken down by the entry they were taken for; the numbers add up to
        // negativesAccepted.
        for (const auto& [e, n] : negativesAs)
            out_ << "\tas " << set.Entries()[e].gestureName << ' ' << n;
        out_ << '\n';
        // Meeting the limit exactly is enough: 1 accepted of 20 is 5 % and passes --at-most 5.
        if (atMost && Percent(negativesAccepted, negatives) > *atMost) met = false;
    }
    for (const std::string& line : listed)
        out_ << line << '\n';
    if (atLeast || atMost)
        out_ << set.Path() << '\t' << (met ? "meets" : "falls short of")
             << (atLeast ? " at least " + DecimalText::FormatG9(static_cast<float>(*atLeast)) +
                               " % right for every entry"
                         : "")
             << (atLeast && atMost ? " and" : "")
             << (atMost ? " at most " + DecimalText::FormatG9(static_cast<float>(*atMost)) +
                              " % of negatives accepted"
                        : "")
             << '\n';
    // Without --at-least or --at-most nothing clears met, so a plain report returns 0 however the
    // drawings fared.
    return met ? 0 : 1;
}

// All sources are read and checked in memory and the output is written once at the end, so an
// unusable drawing leaves an existing OUT.xml as it was. For the same reason OUT.xml may also be
// one of the sources.
int GestureTool::Pack(const std::vector<std::string>& args) {
    if (args.size() < 3) return Usage("pack needs a NAME, an OUT.xml and at least one SOURCE");
    const std::string& name = args[0];
    const std::string& outPath = args[1];
    if (name.empty()) return Usage("pack needs a non-empty NAME");
    const std::string symbol = TemplateReader::NormaliseName(name);
    // Stored names are the name's part before its last "~", then "~" and the source's own name, which
    // reads back as the symbol: Tape~top-clockwise is a Tape.
    const std::string base = name.find('~') == std::string::npos ? name : name.substr(0, name.rfind('~'));
    std::vector<TemplateData> drawings;
    std::size_t points = 0;
    for (std::size_t i = 2; i < args.size(); ++i) {
        const std::string& source = args[i];
        std::vector<TemplateData> from;
        // The recording gets an empty name because names from the sources are not used; the stored
        // names are built below.
        if (EndsWith(source, ".input")) {
            from.push_back({"", RecordScript(*ParseScript(source), source)});
        } else {
            try {
                from = TemplateReader::ReadAllDataFile(source);
            } catch (const TemplateError& e) {
                throw ToolError(e.what());
            }
        }
        std::string stem = fs::path(source).stem().string();
        // A "~" in the file name would move the last "~" of the stored name, where the symbol's
        // part ends. "Tape~03.xml" packed as Tape is therefore stored as "Tape~Tape-03" and not as
        // "Tape~Tape~03".
        std::replace(stem.begin(), stem.end(), '~', '-');
        for (std::size_t k = 0; k < from.size(); ++k) {
            if (!PointCloud("", from[k].points).IsUsable())
                throw ToolError(source + ": " +
                                (from.size() > 1 ? "drawing " + std::to_string(k + 1) + " " : "") +
                                "cannot make a template (it needs two points at different places on one "
                                "stroke); nothing written to " +
                                outPath);
            // Drawings from a file of several get their number, so "top.xml" with two gives
            // "top-1" and "top-2" and their names stay apart.
            const std::string tag = from.size() > 1 ? stem + "-" + std::to_string(k + 1) : stem;
            // A single drawing from a file named after the symbol takes the plain name: packing
            // Tape.xml and top.xml as Tape stores "Tape" and "Tape~top".
            const std::string stored =
                from.size() == 1 && (stem == base || stem == symbol) ? base : base + "~" + tag;
            // Must come before the move on the next line, which leaves this vector empty.
            points += from[k].points.size();
            drawings.push_back({stored, std::move(from[k].points)});
        }
    }
    TemplateWriter::WriteAllFile(outPath, drawings);
    out_ << outPath << ": " << Count(static_cast<int>(drawings.size())) << ", " << points
         << " points, read back as " << Quote(symbol) << '\n';
    return 0;
}
