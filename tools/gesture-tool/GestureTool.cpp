/*
 * The command line of the gesture tool: Run takes out the options common to all commands, hands
 * the remaining words to one command method and returns the exit status. Commands that work on a
 * set load it through GestureSet, using the contentRoot_ that Run stored, and write results to
 * out_ and complaints to err_. Status 0 means success, 1 means the command ran but a drawing was
 * rejected or a set has problems, and 2 means wrong usage or input that could not be read.
 * Recording turns text lines or a played script into points and checks them before anything is
 * written.
 */
#include "GestureTool.h"

#include "QuillVersion.h"

#include "AccuracyStudy.h"
#include "AlikePairs.h"
#include "GestureSet.h"
#include "ToolError.h"

#include "gestures/GestureJudge.h"

#include "platform/core/ContentError.h"
#include "platform/core/Runtime.h"
#include "platform/input/model/Input.h"
#include "platform/input/model/ScriptedInput.h"
#include "platform/recognizer/DecimalText.h"
#include "platform/recognizer/FastClassifier.h"
#include "platform/recognizer/PointCloud.h"
#include "platform/recognizer/Recognizer.h"
#include "platform/recognizer/TemplateError.h"
#include "platform/recognizer/TemplateReader.h"
#include "platform/recognizer/TemplateWriter.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <istream>
#include <map>
#include <optional>
#include <ostream>
#include <sstream>

using namespace engine::recognizer;

namespace {

constexpr const char* UsageText =
    "usage: gesture-tool [--content DIR] COMMAND ...\n"
    "  classify SET DRAWING...   class, score and acceptance of each drawing\n"
    "  points FILE               the normalised 32-point cloud of a template\n"
    "  check SET                 check a gesture set and its templates\n"
    "  record NAME OUT.xml [--script FILE] [--fps N]\n"
    "                            write a template from \"X Y STROKE\" lines on standard input, or\n"
    "                            from a scripted input file played as the game records a drawing\n"
    "  accuracy DIR [--trials N] [--seed S]   user-dependent accuracy on recorded drawings\n"
    "  vary SCRIPT OUTDIR [--count N] [--seed S] [--name NAME]\n"
    "                            made-up drawings of a symbol: scripts and the drawings they record\n"
    "  measure SET DRAWING|DIR...   how many drawings the set recognises as what they were meant to be\n"
    "  rates SET [--entry NAME DRAWING|DIR...]... [--negative DRAWING|DIR...]\n"
    "        [--vary N] [--seed S] [--at-least PCT] [--at-most PCT] [--list]\n"
    "                            per entry the share of its drawings accepted as it, taken for another\n"
    "                            entry and rejected, and the share of other shapes accepted at all\n"
    "  pack NAME OUT.xml SOURCE...  one template file holding several drawings of a symbol, from\n"
    "                            scripted input files and template files\n"
    "  bench SET DRAWING... [--rounds N] [--path NAME]\n"
    "                            median microseconds per classification (match only, and\n"
    "                            normalise + match) over the drawings, reading excluded\n"
    "SET is a gesture-set asset (JSON) or a folder of template files.\n"
    "  --content DIR             the content root of a gesture-set asset's template paths (default: the\n"
    "                            nearest folder above the SET that is named content)\n"
    "  --help                    show this text and exit\n"
    "  --version                 show the version and exit\n";

std::string Quote(const std::string& s) {
    return "\"" + s + "\"";
}

} // namespace

// Returns the status so that a command can leave with `return Usage(...)`. The full usage text
// follows the problem on the error stream.
int GestureTool::Usage(const std::string& problem) {
    err_ << "gesture-tool: " << problem << "\n" << UsageText;
    return 2;
}

int GestureTool::Run(const std::vector<std::string>& argsIn) {
    std::vector<std::string> args;
    // The common options are recognised anywhere on the line, after the command too, and never
    // reach it. --help and --version end the run at once, even when no command is given. If
    // --content is repeated, the last one counts.
    for (std::size_t i = 0; i < argsIn.size(); ++i) {
        if (argsIn[i] == "--content") {
            if (i + 1 >= argsIn.size()) return Usage("--content needs a folder");
            contentRoot_ = argsIn[++i];
        } else if (argsIn[i] == "--help" || argsIn[i] == "-h") {
            out_ << UsageText;
            return 0;
        } else if (argsIn[i] == "--version") {
            out_ << "gesture-tool (Quillora) " << QUILL_VERSION << "\n";
            return 0;
        } else {
            args.push_back(argsIn[i]);
        }
    }
    if (args.empty()) return Usage("no command given");
    const std::string command = args.front();
    args.erase(args.begin());
    // Commands may throw ToolError or TemplateError at any depth; both become one line on the
    // error stream and status 2. Exceptions not derived from these two pass on to the caller.
    try {
        if (command == "classify") return Classify(args);
        if (command == "points") return Points(args);
        if (command == "check") return Check(args);
        if (command == "record") return Record(args);
        if (command == "accuracy") return Accuracy(args);
        if (command == "vary") return Vary(args);
        if (command == "measure") return Measure(args);
        if (command == "rates") return Rates(args);
        if (command == "pack") return Pack(args);
        if (command == "bench") return Bench(args);
        return Usage("unknown command " + Quote(command));
    } catch (const ToolError& e) {
        err_ << "gesture-tool: " << e.what() << "\n";
        return 2;
    } catch (const TemplateError& e) {
        err_ << "gesture-tool: " << e.what() << "\n";
        return 2;
    }
}

// A set that does not load ends the command by exception, whereas an unreadable drawing is
// reported and the rest are still classified. The status is the worst seen: one accepted, one
// rejected and one unreadable drawing give 2.
int GestureTool::Classify(const std::vector<std::string>& args) {
    if (args.size() < 2) return Usage("classify needs a SET and at least one DRAWING");
    GestureSet set = GestureSet::Load(args[0], contentRoot_);
    const std::vector<PointCloud> templates = set.LoadTemplates();
    // Must follow LoadTemplates, which gives the entries of a folder set the names used as keys
    // here.
    const auto byName = set.EntriesByName();
    const FastClassifier classifier(templates);

    int status = 0;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& path = args[i];
        TemplateData drawing;
        try {
            drawing = TemplateReader::ReadDataFile(path);
        } catch (const TemplateError& e) {
            err_ << "gesture-tool: " << e.what() << "\n";
            status = 2;
            continue;
        }
        // The drawing's own name plays no part: the game names every drawing "".
        const PointCloud candidate("", drawing.points);
        const Result r = classifier.Classify(candidate);
        // The best class and its score are printed for a rejected drawing too, so the output shows
        // what it came nearest to.
        const bool accepted = set.AcceptedEntry(byName, r) >= 0;
        out_ << path << '\t' << r.gestureClass << '\t' << DecimalText::FormatG9(r.score) << '\t'
             << (accepted ? "accepted" : "rejected") << '\n';
        // Raises the status only from 0, so a rejection after an unreadable drawing does not hide
        // the 2.
        if (!accepted && status == 0) status = 1;
    }
    return status;
}

int GestureTool::Points(const std::vector<std::string>& args) {
    if (args.size() != 1) return Usage("points needs exactly one FILE");
    const std::vector<PointCloud> clouds = TemplateReader::ReadAllFile(args[0]);
    for (std::size_t k = 0; k < clouds.size(); ++k) {
        // The heading appears only when the file holds several drawings, so a single one gives
        // nothing but point rows. ReadPointLines skips text after '#', so such headings do not
        // disturb it.
        if (clouds.size() > 1) out_ << "# drawing " << k + 1 << '\n';
        for (const Point& p : clouds[k].Points())
            out_ << DecimalText::FormatG9(p.x) << ' ' << DecimalText::FormatG9(p.y) << ' ' << p.strokeId
                 << '\n';
    }
    return 0;
}

// Reads the template files itself instead of calling LoadTemplates, which stops at the first bad
// one: here every problem is collected, and an entry that does not read is passed over. Three
// passes follow one another: files and names, names used twice, and drawings too alike.
int GestureTool::Check(const std::vector<std::string>& args) {
    if (args.size() != 1) return Usage("check needs exactly one SET");
    GestureSet set = GestureSet::Load(args[0], contentRoot_);
    std::vector<std::string> problems;
    // Every drawing of every entry, and the entry each belongs to.
    std::vector<std::optional<PointCloud>> clouds;
    // `owner` and `drawing` run in parallel with `clouds`: cloud c is drawing number drawing[c],
    // counted from 0, of entry owner[c]. `drawingsOf` and `read` are indexed by entry instead.
    std::vector<std::size_t> owner, drawing;
    std::vector<std::size_t> drawingsOf(set.Entries().size(), 0);
    std::vector<bool> read(set.Entries().size(), false);

    for (std::size_t i = 0; i < set.Entries().size(); ++i) {
        GestureSetEntry& e = set.Entries()[i];
        std::vector<PointCloud> all;
        try {
            all = TemplateReader::ReadAllFile(e.templatePath);
        } catch (const TemplateError& error) {
            problems.push_back(set.Describe(i) + ": " + error.what());
            continue;
        }
        read[i] = true;
        drawingsOf[i] = all.size();
        const std::string name = all.front().Name(); // every drawing of a file has the same name
        // A folder entry takes the template's name, so the mismatch test below can only fire for
        // an asset entry, whose name was written separately.
        if (e.nameFromTemplate) e.gestureName = name;
        if (name.empty())
            problems.push_back(set.Describe(i) +
                               ": the template's name is empty, so it can never be recognised");
        else if (name != e.gestureName)
            problems.push_back(set.Describe(i) + ": the template is named " + Quote(name) +
                               " but the entry's gestureName is " + Quote(e.gestureName) +
                               "; drawings of it would never be accepted");
        for (std::size_t k = 0; k < all.size(); ++k) {
            clouds.emplace_back(std::move(all[k]));
            owner.push_back(i);
            drawing.push_back(k);
        }
    }
    // The same rule as GestureSet::EntriesByName, but carrying on after a clash. The map keeps the
    // first user of a name, so a third entry with that name is also reported against the first.
    std::map<std::string, std::size_t> first;
    for (std::size_t i = 0; i < set.Entries().size(); ++i) {
        const GestureSetEntry& e = set.Entries()[i];
        // An asset entry whose file did not read still takes part, because its name comes from the
        // asset.
        if (!read[i] && e.nameFromTemplate) continue; // unknown name
        if (const auto it = first.find(e.gestureName); it != first.end())
            problems.push_back(set.Describe(i) + ": the name is already used by entry " +
                               std::to_string(it->second) + "; loading the set fails here");
        else
            first.emplace(e.gestureName, i);
    }
    // Too alike: the drawing an entry's picture shows (its first), drawn exactly, scores at least the
    // lower of the two minimum scores against a drawing of another symbol - a player's copy of the
    // picture that is a little off could be taken for that symbol. The other drawings of a file are the
    // ways players draw the symbol; how near they come to the other symbols' ways, and what the shapes
    // the set refuses take, is for `rates` to measure, not a rule of thumb.
    const auto refused = [&](std::size_t entry) {
        return !GestureJudge::StartsAChoice(set.Entries()[entry].index);
    };
    std::vector<std::optional<PointCloud>> symbols;
    // Leaving entries out shifts positions, so `at` leads from a place in `symbols` back to
    // `clouds`. If cloud 1 of three is left out, `symbols` holds clouds 0 and 2, and at[1] is 2.
    std::vector<std::size_t> at; // index into clouds
    std::vector<float> minScores;
    for (std::size_t c = 0; c < clouds.size(); ++c) {
        if (refused(owner[c])) continue;
        symbols.push_back(clouds[c]);
        at.push_back(c);
        minScores.push_back(set.Entries()[owner[c]].minPassingScore);
    }
    const auto which = [&](std::size_t c) {
        // The drawing number is given only for files with several drawings, counted from 1 as in
        // the output of `points`.
        return drawingsOf[owner[c]] > 1 ? " (drawing " + std::to_string(drawing[c] + 1) + ")" : std::string();
    };
    for (const gesture_tool::AlikePair& pair : gesture_tool::FindAlikePairs(symbols, minScores)) {
        const std::size_t x = at[pair.first], y = at[pair.second];
        // Two drawings of one entry are meant to be alike, so they are passed over. Of the rest, a
        // pair counts only if at least one side is its file's first drawing: the first of one
        // against the fourth of another is reported, the second against the third is not.
        if (owner[x] == owner[y] || (drawing[x] != 0 && drawing[y] != 0)) continue;
        problems.push_back(set.Describe(owner[x]) + which(x) + " and entry " + std::to_string(owner[y]) +
                           " " + Quote(set.Entries()[owner[y]].gestureName) + which(y) +
                           " are too alike: each scores " + DecimalText::FormatG9(pair.score) +
                           " against the other, at or above " + DecimalText::FormatG9(pair.lower) +
                           " (the lower minPassingScore); a drawing of one may be taken for the other");
    }
    // The problems are this command's result, so they go to the output stream and not the error
    // stream, followed by a summary line even when there are none.
    for (const std::string& p : problems)
        out_ << p << '\n';
    out_ << set.Path() << ": " << set.Entries().size() << " entries, "
         << (problems.empty() ? std::string("ok") : std::to_string(problems.size()) + " problems") << '\n';
    return problems.empty() ? 0 : 1;
}

namespace {
// A template is a drawing of a few seconds: a recording is refused past ten minutes of frames, and a
// template past this many points (the recognizer resamples every drawing to 32; the game's have about 30).
constexpr double kMaxRecordSeconds = 600.0;
constexpr std::size_t kMaxRecordPoints = 100000;

std::string TooManyPoints(const std::string& source) {
    return source + ": more than " + std::to_string(kMaxRecordPoints) +
           " points, far more than any drawing of a symbol has; nothing written";
}
} // namespace

// Reads one point per line as X, Y and a whole stroke number. Blank lines and comments are skipped
// but still counted, so the number in a message matches the line in the input. The first bad line
// ends the reading with a ToolError.
std::vector<Point> GestureTool::ReadPointLines() {
    std::vector<Point> points;
    std::string line;
    int lineNumber = 0;
    while (std::getline(in_, line)) {
        ++lineNumber;
        const std::string where = "stdin: line " + std::to_string(lineNumber) + ": ";
        // Cuts from the first '#' to the end, so "10 20 0 # start" still has its three fields.
        if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream fields(line);
        std::vector<std::string> tokens;
        for (std::string t; fields >> t;)
            tokens.push_back(t);
        if (tokens.empty()) continue;
        if (tokens.size() != 3)
            throw ToolError(where + "expected \"X Y STROKE\", got " + std::to_string(tokens.size()) +
                            " fields");
        std::string problem;
        const auto x = DecimalText::ParseFloat(tokens[0], &problem);
        if (!x) throw ToolError(where + "X " + Quote(tokens[0]) + " " + problem);
        const auto y = DecimalText::ParseFloat(tokens[1], &problem);
        if (!y) throw ToolError(where + "Y " + Quote(tokens[1]) + " " + problem);
        const auto stroke = DecimalText::ParseInt(tokens[2], &problem);
        if (!stroke) throw ToolError(where + "STROKE " + Quote(tokens[2]) + " " + problem);
        // Tested before adding: exactly 100000 points are accepted, and one more is refused.
        if (points.size() == kMaxRecordPoints) throw ToolError(TooManyPoints("stdin"));
        // Y is kept as given, unlike in ReadScriptedPoints, which flips its sign; the lines must
        // already use the template's direction.
        points.push_back({*x, *y, *stroke});
    }
    // The loop ends the same way at the end of the input and on a read error. Only bad() tells
    // them apart, and without it a broken input would pass as a shorter drawing.
    if (in_.bad()) throw ToolError("stdin: cannot read the points");
    return points;
}

// Plays the script one frame at a time, as the game's input handler records a drawing with the whole
// screen as its draw area: a press begins the next stroke, every frame the button is held adds the
// pointer as (x, -y, stroke). Touches drive the primary button as they do in the game.
std::vector<Point> GestureTool::ReadScriptedPoints(const std::string& path, int fps) {
    std::shared_ptr<engine::ScriptedInput> script;
    try {
        script = engine::ScriptedInput::FromFile(path);
    } catch (const engine::ContentError& e) {
        throw ToolError(e.what());
    }
    // Frame by frame, as the game records: a script whose last event lies beyond ten minutes would play
    // for ever (1e12 s) or hold the button for billions of frames, so it is refused before it plays.
    const double lastFrame = static_cast<double>(fps) * kMaxRecordSeconds;
    for (const engine::ScriptedInput::Event& e : script->events()) {
        // Events carry either a frame number or a time, and both are compared as frames. At 60 a
        // second the limit is 36000: an event at 700 s becomes frame 42000 and is refused, while
        // one on frame 36000 itself still plays.
        const double frame = e.byFrame ? static_cast<double>(e.frame) : e.time * fps;
        if (frame > lastFrame) {
            char seconds[32];
            std::snprintf(seconds, sizeof seconds, "%g s", e.time);
            throw ToolError(
                path + ": an event at " + (e.byFrame ? "frame " + std::to_string(e.frame) : seconds) +
                " lies past the ten minutes (" + std::to_string(static_cast<long>(lastFrame)) +
                " frames at " + std::to_string(fps) + " a second) a recording may last; nothing written");
        }
    }
    // The script plays into a runtime of its own, whatever runtime the caller has.
    engine::Runtime rt;
    engine::Input::Install(rt);
    engine::Input::AddSource(script);
    std::vector<Point> points;
    // Starts at -1 so that the first press makes stroke 0. Until a press has been seen, a button
    // that reads as held records nothing.
    int stroke = -1;
    const double dt = 1.0 / fps;
    for (long frame = 1; !script->Finished(); ++frame) {
        // Time is worked out from the frame number instead of adding dt each round, so rounding
        // errors do not build up over a long script. Frames count from 1.
        engine::Input::BeginFrame(static_cast<double>(frame) * dt, frame);
        // Tested before the held button, so the point on the frame of the press already belongs to
        // the new stroke.
        if (engine::Input::GetMouseButtonDown(0)) ++stroke;
        if (engine::Input::GetMouseButton(0) && stroke >= 0) {
            if (points.size() == kMaxRecordPoints) throw ToolError(TooManyPoints(path));
            const glm::vec3 p = engine::Input::mousePosition();
            points.push_back({p.x, -p.y, stroke});
        }
    }
    return points;
}

// Checks the arguments, the points and whether they can form a template before it opens the
// output, so those failures leave an existing file at that path as it was.
int GestureTool::Record(const std::vector<std::string>& argsIn) {
    std::vector<std::string> args;
    std::string scriptPath;
    int fps = 60;
    for (std::size_t i = 0; i < argsIn.size(); ++i) {
        if (argsIn[i] == "--script") {
            if (i + 1 >= argsIn.size()) return Usage("record: --script needs a FILE");
            scriptPath = argsIn[++i];
        } else if (argsIn[i] == "--fps") {
            // A missing value and one that is not a number both become 0, which the range test
            // then refuses, so one message covers every case.
            const int value = i + 1 < argsIn.size() ? DecimalText::ParseInt(argsIn[i + 1]).value_or(0) : 0;
            if (value <= 0 || value > 1000) return Usage("record: --fps needs a whole number from 1 to 1000");
            fps = value;
            ++i;
        } else {
            // An unknown option lands here as a plain word and is caught by the count below:
            // "--foo NAME OUT.xml" makes three words where two are wanted.
            args.push_back(argsIn[i]);
        }
    }
    if (args.size() != 2) return Usage("record needs a NAME and an OUT.xml");
    const std::string& name = args[0];
    const std::string& outPath = args[1];
    if (name.empty()) return Usage("record needs a non-empty NAME");

    const std::string source = scriptPath.empty() ? std::string("stdin") : scriptPath;
    const std::vector<Point> points =
        scriptPath.empty() ? ReadPointLines() : ReadScriptedPoints(scriptPath, fps);
    if (points.empty())
        throw ToolError(source + ": no points " +
                        (scriptPath.empty() ? "given" : "recorded (no press and hold)") +
                        "; nothing written to " + outPath);
    // The cloud is built only for this test and then dropped. The file gets the raw points, not
    // the normalised ones.
    if (!PointCloud(name, points).IsUsable())
        throw ToolError(source +
                        ": the points cannot make a template (it needs two points at different places on "
                        "one stroke); nothing written to " +
                        outPath);
    TemplateWriter::WriteFile(outPath, name, points);
    // The name is normalised when a template is read back, so it can differ from the one typed;
    // printing it shows what a gestureName has to match.
    const std::string readsAs = TemplateReader::NormaliseName(name);
    out_ << outPath << ": " << points.size() << " points, reads back as " << Quote(readsAs) << '\n';
    return 0;
}

int GestureTool::Accuracy(const std::vector<std::string>& args) {
    if (args.empty()) return Usage("accuracy needs a DIR");
    int trials = 10;
    unsigned seed = 1;
    // Options come in pairs, so the loop steps by two after the folder name.
    for (std::size_t i = 1; i < args.size(); i += 2) {
        const bool known = args[i] == "--trials" || args[i] == "--seed";
        // An unknown option, a missing value and an unreadable number all give -1, which neither
        // branch below accepts. A seed of 0 is allowed; 0 trials are not.
        const int value = known && i + 1 < args.size() ? DecimalText::ParseInt(args[i + 1]).value_or(-1) : -1;
        if (args[i] == "--trials" && value > 0)
            trials = value;
        else if (args[i] == "--seed" && value >= 0)
            seed = static_cast<unsigned>(value);
        else
            return Usage("accuracy: unexpected " + Quote(args[i]) + " (want --trials N or --seed S)");
    }
    AccuracyStudy study(args[0]);
    study.Run(out_, trials, seed);
    return 0;
}

namespace {
// Takes a copy, so sorting leaves the caller's list alone. An even count averages the middle two:
// 1, 2, 4, 9 gives 3. The list must not be empty, which holds in Bench because it has at least one
// round and one drawing.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}
std::string Fixed(double v, int digits) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", digits, v);
    return text;
}
} // namespace

// Times each classification on its own (the clock costs some tens of nanoseconds, against
// microseconds of work), every drawing once per round; the median is over all of them.
int GestureTool::Bench(const std::vector<std::string>& argsIn) {
    // Everything that touches files, along with building the clouds for the first pass, is
    // finished before the clock is first read, so neither median includes it.
    std::vector<std::string> args;
    int rounds = 20;
    std::string path;
    for (std::size_t i = 0; i < argsIn.size(); ++i) {
        if (argsIn[i] == "--rounds") {
            const int value = i + 1 < argsIn.size() ? DecimalText::ParseInt(argsIn[i + 1]).value_or(0) : 0;
            if (value <= 0 || value > 100000)
                return Usage("bench: --rounds needs a whole number from 1 to 100000");
            rounds = value;
            ++i;
        } else if (argsIn[i] == "--path") {
            if (i + 1 >= argsIn.size()) return Usage("bench: --path needs a NAME");
            path = argsIn[++i];
        } else {
            args.push_back(argsIn[i]);
        }
    }
    if (args.size() < 2) return Usage("bench needs a SET and at least one DRAWING");
    GestureSet set = GestureSet::Load(args[0], contentRoot_);
    const std::vector<PointCloud> templates = set.LoadTemplates();
    FastClassifier classifier(templates);
    // Without --path the classifier keeps the path it chose itself; the results name the one in
    // use either way. A name it does not know is answered with the list of those available.
    if (!path.empty() && !classifier.UsePath(path)) {
        std::string known;
        for (const std::string& p : FastClassifier::Paths())
            known += " " + p;
        return Usage("bench: unknown --path " + Quote(path) + " (this build and CPU have:" + known + ")");
    }

    // The raw points are kept beside the clouds because the second pass has to normalise them
    // afresh inside its timing.
    std::vector<std::vector<Point>> raw;
    for (std::size_t i = 1; i < args.size(); ++i) {
        // Unlike in Classify, one unreadable drawing ends the command: medians over fewer drawings
        // than were asked for could not be compared with another run.
        try {
            raw.push_back(TemplateReader::ReadDataFile(args[i]).points);
        } catch (const TemplateError& e) {
            throw ToolError(e.what());
        }
    }
    std::vector<PointCloud> clouds;
    for (const auto& points : raw)
        clouds.emplace_back("", points);

    using Clock = std::chrono::steady_clock;
    // Each list ends up with one time per drawing and round: 20 rounds over 5 drawings make 100
    // values.
    std::vector<double> match;
    std::vector<double> whole;
    volatile int sink = 0; // keeps the results, so no classification is optimised away
    for (int r = 0; r < rounds; ++r) {
        // Separate passes: classifying one drawing twice in a row would let the second run ride
        // on branch history the first one left.
        for (std::size_t i = 0; i < raw.size(); ++i) {
            // This pass times only the matching, since the cloud was prepared beforehand.
            const auto t0 = Clock::now();
            sink = classifier.ClassifyIndex(clouds[i]).templateIndex;
            match.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
        }
        for (std::size_t i = 0; i < raw.size(); ++i) {
            // The clock starts before the cloud is built, so this time also covers normalising.
            // The gap between the two medians is roughly what that step costs.
            const auto t0 = Clock::now();
            const PointCloud cloud("", raw[i]);
            sink = classifier.ClassifyIndex(cloud).templateIndex;
            whole.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
        }
    }
    (void)sink;
    // Names the number of templates, drawings and rounds along with the path, since the times
    // below mean little without them. `templates` counts drawings in the set, which can exceed its
    // entries.
    out_ << "templates " << templates.size() << " drawings " << raw.size() << " rounds " << rounds << " path "
         << classifier.PathName() << '\n';
    out_ << "match_us " << Fixed(Median(match), 2) << '\n';
    out_ << "normalise_match_us " << Fixed(Median(whole), 2) << '\n';
    return 0;
}
