/*
 * Turns the command line into GameOptions and plays the game they describe. ParseGameCommand gives
 * either options or a ready exit text; RunGame translates the options into a BootConfig, lets Boot
 * do the start-up, then runs frames up to FrameBound or the replay's end. Usage errors travel as
 * Problem and end as code 2 before anything starts, while exceptions during the run end as code 1.
 */
#include "app/GameCommand.h"

#include <cstdio>
#include <cstdlib>
#include <set>

#include "QuillVersion.h"
#include "app/Boot.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Application.h"
#include "platform/core/ContentError.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/graphics/scene/RenderPipeline.h"
#include "platform/input/model/ScriptedInput.h"

namespace {

// Shown for --help and appended to each usage error. The text is kept by hand, so a new option in
// Parse or a changed default in GameOptions has to be written here too.
constexpr const char* kHelp =
    "usage: game [OPTION]...\n"
    "Plays Quillora from the launch scene until the game quits or the window is closed, or until one of\n"
    "the bounds below.\n"
    "  --scene NAME             start in this scene of the build list (default: its first, the launch "
    "scene)\n"
    "  --frames N               stop after N frames\n"
    "  --seconds S              stop after S seconds of game time (at the step of --dt)\n"
    "  --dt S                   seconds a frame of a headless or offscreen run advances (default 1/60)\n"
    "  --input SCRIPT           play a pointer script (a replay) as the player's touches; a script that\n"
    "                           ends with an 'end' line ends the run there\n"
    "  --platform NAME          play as linux, android, ios or web (the phones read touches)\n"
    "  --content DIR            the content folder (default: the one this build was made from)\n"
    "  --data-dir DIR           the settings folder (default: $QUILL_DATA_DIR, else\n"
    "                           $XDG_DATA_HOME/quillora, else ~/.local/share/quillora)\n"
    "  --quiet                  print only errors: no log lines and no progress lines\n"
    "  --headless               no graphics at all (the default)\n"
    "  --offscreen              render with GLES without a display, for screenshots\n"
    "  --window                 a window with mouse and touch, in real time, until it is closed\n"
    "  --size WxH               the screen in pixels, 16 to 8192 each way (default 1080x1920)\n"
    "  --screenshot FRAME:PATH  save frame FRAME (from 1) as a PNG; renders offscreen unless --window\n"
    "  --draw-only-shots        offscreen, draw only the frames that are saved (a long replay runs at\n"
    "                           nearly headless speed)\n"
    "  --audio-out PATH         write the game's sound as a 16-bit 48 kHz stereo WAV, in game time (a\n"
    "                           window then plays silently); a window otherwise plays on the speakers\n"
    "  --help                   show this text and exit\n"
    "  --version                show the version and exit\n"
    "Exit codes: 0 ok, 1 a content error (one line naming the file and entry), 2 bad usage.\n";

// Thrown by Number and Parse and caught in ParseGameCommand. It does not derive from
// std::exception, so the handler in RunGame would not catch it.
struct Problem {
    std::string why;
};

// The whole text has to be a number: "0.5" passes, but "5s" leaves end at the "s" and is refused.
// Writing the test as !(d >= 0) refuses NaN as well as negatives.
double Number(const std::string& opt, const std::string& v) {
    char* end = nullptr;
    const double d = std::strtod(v.c_str(), &end);
    if (v.empty() || !end || *end || !(d >= 0))
        throw Problem{opt + " needs a non-negative number, got '" + v + "'"};
    return d;
}

// Reads the options left to right, so a repeated option keeps its last value, except --screenshot,
// which adds to a list. Rules that span several options are checked after the loop, which makes
// their order on the command line irrelevant.
GameOptions Parse(const std::vector<std::string>& args) {
    GameOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i onto the value, so the loop does not read it as an option. The next argument is
        // taken whatever it looks like: "--scene --quiet" asks for a scene called "--quiet".
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw Problem{a + " needs a value"};
            return args[++i];
        };
        if (a == "--scene")
            o.scene = value();
        else if (a == "--frames")
            o.frames = static_cast<long>(Number(a, value()));
        else if (a == "--seconds")
            o.seconds = Number(a, value());
        else if (a == "--dt") {
            o.dt = static_cast<float>(Number(a, value()));
            // Checked after the narrowing to float, because 1e-50 passes Number but becomes 0
            // here, and FrameBound divides by the step.
            if (o.dt <= 0) throw Problem{"--dt must be above 0"};
        } else if (a == "--input")
            o.input = value();
        else if (a == "--content")
            o.content = value();
        else if (a == "--data-dir")
            o.dataDir = value();
        else if (a == "--platform")
            o.platform = value();
        else if (a == "--quiet")
            o.quiet = true;
        else if (a == "--draw-only-shots")
            o.drawOnlyShots = true;
        else if (a == "--audio-out")
            o.audioOut = value();
        else if (a == "--headless")
            o.mode = GameOptions::Mode::Headless;
        else if (a == "--offscreen")
            o.mode = GameOptions::Mode::Offscreen;
        else if (a == "--window")
            o.mode = GameOptions::Mode::Window;
        else if (a == "--size") {
            const std::string& v = value();
            int w = 0, h = 0;
            char extra = 0;
            // The extra %c catches trailing text: "800x600" converts two fields and passes,
            // "800x600p" converts three and "800" only one, so both are refused.
            if (std::sscanf(v.c_str(), "%dx%d%c", &w, &h, &extra) != 2 || w < 16 || h < 16 || w > 8192 ||
                h > 8192)
                throw Problem{"--size needs WxH between 16 and 8192, got '" + v + "'"};
            o.width = w;
            o.height = h;
        } else if (a == "--screenshot") {
            const std::string& v = value();
            // Splits at the first colon, so the path may hold more of them: "12:a:b.png" is frame
            // 12 saved to "a:b.png".
            const size_t colon = v.find(':');
            long frame = -1;
            if (colon != std::string::npos) {
                // Named: `end` points into it, so it must outlive the check.
                const std::string number = v.substr(0, colon);
                char* end = nullptr;
                frame = std::strtol(number.c_str(), &end, 10);
                // Text left after the digits, as in "3a:x.png", or nothing before the colon puts
                // back -1, which the next check refuses.
                if (!end || *end || colon == 0) frame = -1;
            }
            // The frame test comes first and covers a missing colon, where colon + 1 would wrap
            // round to 0. The second test refuses an empty path such as "5:".
            if (frame < 1 || colon + 1 >= v.size())
                throw Problem{"--screenshot needs FRAME:PATH with FRAME >= 1, got '" + v + "'"};
            o.screenshots.emplace_back(frame, v.substr(colon + 1));
        } else
            throw Problem{"unknown option '" + a + "' (game --help lists them)"};
    }
    // Has to come before the --draw-only-shots check, so that --screenshot alone is enough to
    // satisfy its need for offscreen. It also overrides an explicit --headless.
    if (!o.screenshots.empty() && o.mode == GameOptions::Mode::Headless)
        o.mode = GameOptions::Mode::Offscreen;
    if (o.drawOnlyShots && (o.screenshots.empty() || o.mode != GameOptions::Mode::Offscreen))
        throw Problem{"--draw-only-shots needs --offscreen and at least one --screenshot"};
    // Only checks the name, so that a wrong one is a usage error; the parsed value is dropped and
    // RunGame parses the name again.
    if (!o.platform.empty()) {
        engine::RuntimePlatform p{};
        if (!engine::Application::ParsePlatform(o.platform, p))
            throw Problem{"unknown platform '" + o.platform + "'"};
    }
    return o;
}

} // namespace

std::variant<GameOptions, GameCommandExit> ParseGameCommand(const std::vector<std::string>& args) {
    // Looked for before real parsing, so help and version answer even when other arguments are
    // wrong or when they stand where a value belongs. The first of them wins.
    for (const std::string& a : args) {
        if (a == "--help" || a == "-h") return GameCommandExit{0, kHelp};
        if (a == "--version")
            return GameCommandExit{0, std::string("game (Quillora) ") + QUILL_VERSION + "\n"};
    }
    try {
        return Parse(args);
    } catch (const Problem& p) {
        return GameCommandExit{2, "game: " + p.why + "\n" + kHelp};
    }
}

// Seconds win when both bounds are given. Adding 0.5 rounds to the nearest frame: 1 second at the
// float step 1/60 divides to just under 60, which plain truncation would make 59. The defaults of
// -1 mean not given, so 0 is a real bound of no frames.
long FrameBound(const GameOptions& o) {
    if (o.seconds >= 0) return static_cast<long>(o.seconds / o.dt + 0.5);
    if (o.frames >= 0) return o.frames;
    return Boot::kUnbounded;
}

int RunGame(const GameOptions& opt, const std::string& defaultContent, const RenderHostMaker& makeRenderHost,
            const SpeakersMaker& openSpeakers) {
    engine::Log::SetEcho(!opt.quiet);
    try {
        BootConfig config;
        config.contentRoot = opt.content.empty() ? defaultContent : opt.content;
        config.dataDir = opt.dataDir;
        config.launchScene = opt.scene;
        if (!opt.platform.empty()) {
            engine::RuntimePlatform platform{};
            // The result is not looked at, because Parse has already refused names that
            // ParsePlatform does not know.
            engine::Application::ParsePlatform(opt.platform, platform);
            config.platform = platform;
        }
        const bool window = opt.mode == GameOptions::Mode::Window;
        // This and the other callbacks below capture locals by reference. Boot calls them inside
        // its constructor, while those locals are still alive.
        if (opt.mode != GameOptions::Mode::Headless)
            config.renderHost = [&]() {
                std::unique_ptr<engine::RenderHost> render = makeRenderHost({opt.width, opt.height}, window);
                for (const auto& [frame, path] : opt.screenshots)
                    render->ScreenshotAt(frame, path);
                if (!opt.quiet) std::fprintf(stdout, "game: rendering with %s\n", render->Describe().c_str());
                return render;
            };
        // A WAV file takes precedence over the speakers, even in a window. With neither,
        // audioDevice stays unset and Boot passes a null device.
        if (!opt.audioOut.empty())
            config.audioDevice = [&] { return std::make_unique<engine::audio::WavFileDevice>(opt.audioOut); };
        else if (window && openSpeakers)
            config.audioDevice = openSpeakers;
        // Shared with config.inputs, which is moved into Boot; this copy remains to ask whether
        // the script has ended.
        std::shared_ptr<engine::ScriptedInput> replay;
        if (!opt.input.empty()) {
            replay = engine::ScriptedInput::FromFile(opt.input);
            config.inputs.push_back(replay);
        }
        // Boot runs this before loading the launch scene, so the sceneLoaded handler added here
        // reports that scene too.
        config.beforeLaunch = [&](engine::Runtime& rt) {
            if (opt.drawOnlyShots)
                if (engine::RenderPipeline* pipeline = engine::RenderPipeline::Current()) {
                    std::set<long> shots;
                    for (const auto& shot : opt.screenshots)
                        shots.insert(shot.first);
                    // Takes the set by value because the pipeline keeps the function after this
                    // callback returns. With shots 1 and 300, only those two frames answer true.
                    pipeline->drawThisFrame = [shots] { return shots.count(engine::Time::frameCount) > 0; };
                }
            if (!opt.quiet)
                rt.sceneLoaded.Add([](engine::Scene* s) {
                    std::fprintf(stdout, "game: scene '%s' loaded in frame %ld\n", s->name().c_str(),
                                 static_cast<long>(engine::Time::frameCount));
                });
        };
        // Read before config is moved from, since its members cannot be relied on afterwards.
        const bool heard = static_cast<bool>(config.audioDevice);
        Boot game(std::move(config));
        if (heard && !opt.quiet)
            if (auto* audio = game.runtime().Find<engine::audio::AudioSystem>())
                std::fprintf(stdout, "game: sound to %s\n", audio->device().Describe().c_str());
        const auto clock = window ? engine::FrameClock::RealTime : engine::FrameClock::Fixed;
        // Without a replay the stop function answers false each time, leaving the frame bound and
        // the game's own quit to end the run.
        const long ran =
            game.Run(clock, opt.dt, FrameBound(opt), [&replay] { return replay && replay->Ended(); });
        // The scope that Run opened closed when it returned, so another is needed for
        // AudioSystem::Current and the exit code.
        engine::Runtime::Scope scope(game.runtime());
        // The WAV's header is written now, so a failure to write it is the run's error.
        if (engine::audio::AudioSystem* audio = engine::audio::AudioSystem::Current()) audio->Finish();
        if (!opt.quiet) std::fprintf(stdout, "game: ran %ld frames\n", ran);
        return engine::Application::exitCode();
    } catch (const std::exception& e) {
        // Printed even with --quiet, which silences only log and progress lines.
        std::fprintf(stderr, "game: %s\n", engine::ErrorReport(e).c_str());
        return 1;
    }
}
