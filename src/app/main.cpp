// game: boots the launch scene and runs the frame loop.
//   game [--scene NAME] [--frames N | --seconds S] [--dt S] [--input SCRIPT] [--platform NAME]
//        [--content DIR] [--data-dir DIR] [--quiet]
//        [--headless | --offscreen | --window] [--size WxH] [--screenshot FRAME:PATH]... [--draw-only-shots]
//        [--audio-out PATH]
// Headless runs no graphics at all and loads no graphics, window or audio library; offscreen renders
// with GLES and no display (screenshots); a window shows the game and takes mouse and touch input. Both
// load the render module from beside the program for it. --draw-only-shots draws offscreen only the
// frames that are saved, so a long replay with a few screenshots runs at nearly headless speed.
// Sound: a window plays it through the speakers (the SDL output module beside the program); --audio-out
// writes the mix instead, in game time, as a 16-bit 48 kHz stereo WAV; otherwise it is made and let go.
// Exit codes: 0 ok, 1 a content error (one line naming the file and entry), 2 bad usage.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "flow/GameTypes.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Application.h"
#include "platform/core/ContentError.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/graphics/scene/RenderPipeline.h"
#include "platform/host/Engine.h"
#include "platform/host/RenderHost.h"
#include "platform/input/model/Input.h"
#include "platform/input/model/ScriptedInput.h"
#include "platform/serialize/Settings.h"

namespace {

struct Options {
    std::string scene;
    long frames = -1;
    double seconds = -1;
    float dt = 1.0f / 60.0f;
    std::string input;
    std::string content;
    std::string dataDir;
    std::string platform;
    bool quiet = false;
    bool drawOnlyShots = false;
    enum class Mode { Headless, Offscreen, Window } mode = Mode::Headless;
    int width = 1080, height = 1920;
    std::vector<std::pair<long, std::string>> screenshots;
    std::string audioOut;
};

[[noreturn]] void Usage(const std::string& why, int code = 2) {
    if (!why.empty()) std::fprintf(stderr, "game: %s\n", why.c_str());
    std::fprintf(
        code == 0 ? stdout : stderr,
        "usage: game [--scene NAME] [--frames N | --seconds S] [--dt S] [--input SCRIPT]\n"
        "            [--platform linux|android|ios|web] [--content DIR] [--data-dir DIR] [--quiet]\n"
        "            [--headless | --offscreen | --window] [--size WxH] [--screenshot FRAME:PATH]...\n"
        "            [--draw-only-shots] [--audio-out PATH]\n");
    std::exit(code);
}

double Number(const std::string& opt, const char* v) {
    char* end = nullptr;
    double d = std::strtod(v, &end);
    if (!end || *end || !(d >= 0)) Usage(opt + " needs a non-negative number, got '" + v + "'");
    return d;
}

Options Parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> const char* {
            if (i + 1 >= argc) Usage(a + " needs a value");
            return argv[++i];
        };
        if (a == "--scene")
            o.scene = value();
        else if (a == "--frames")
            o.frames = static_cast<long>(Number(a, value()));
        else if (a == "--seconds")
            o.seconds = Number(a, value());
        else if (a == "--dt") {
            o.dt = static_cast<float>(Number(a, value()));
            if (o.dt <= 0) Usage("--dt must be above 0");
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
        else if (a == "--audio-out")
            o.audioOut = value();
        else if (a == "--draw-only-shots")
            o.drawOnlyShots = true;
        else if (a == "--headless")
            o.mode = Options::Mode::Headless;
        else if (a == "--offscreen")
            o.mode = Options::Mode::Offscreen;
        else if (a == "--window")
            o.mode = Options::Mode::Window;
        else if (a == "--size") {
            std::string v = value();
            int w = 0, h = 0;
            char extra = 0;
            if (std::sscanf(v.c_str(), "%dx%d%c", &w, &h, &extra) != 2 || w < 16 || h < 16 || w > 8192 ||
                h > 8192)
                Usage("--size needs WxH between 16 and 8192, got '" + v + "'");
            o.width = w;
            o.height = h;
        } else if (a == "--screenshot") {
            std::string v = value();
            size_t colon = v.find(':');
            long frame = -1;
            if (colon != std::string::npos) {
                // Named: `end` points into it, so it must outlive the check.
                const std::string number = v.substr(0, colon);
                char* end = nullptr;
                frame = std::strtol(number.c_str(), &end, 10);
                if (!end || *end || colon == 0) frame = -1;
            }
            if (frame < 1 || colon + 1 >= v.size())
                Usage("--screenshot needs FRAME:PATH with FRAME >= 1, got '" + v + "'");
            o.screenshots.emplace_back(frame, v.substr(colon + 1));
        } else if (a == "--help" || a == "-h")
            Usage("", 0);
        else
            Usage("unknown option '" + a + "'");
    }
    if (!o.screenshots.empty() && o.mode == Options::Mode::Headless) o.mode = Options::Mode::Offscreen;
    if (o.drawOnlyShots && (o.screenshots.empty() || o.mode != Options::Mode::Offscreen))
        Usage("--draw-only-shots needs --offscreen and at least one --screenshot");
    return o;
}

} // namespace

int main(int argc, char** argv) {
    Options opt = Parse(argc, argv);
    engine::Log::SetEcho(!opt.quiet);
    try {
        if (!opt.dataDir.empty()) engine::Settings::SetDataDirectory(opt.dataDir);
        engine::RuntimePlatform platform = engine::Application::platform();
        if (!opt.platform.empty() && !engine::Application::ParsePlatform(opt.platform, platform))
            Usage("unknown platform '" + opt.platform + "'");
        engine::RegisterPlatformTypes();
        RegisterGameTypes();

        // The renderer outlives the runtime: the runtime's pipeline draws through it until the end. It is
        // made inside the runtime, whose screen it sizes.
        std::unique_ptr<engine::RenderHost> render;
        engine::Runtime rt;
        engine::Application::SetPlatform(platform);
        engine::Resources::SetContentRoot(opt.content.empty() ? QUILL_CONTENT_DIR : opt.content);
        if (opt.mode != Options::Mode::Headless) {
            render = engine::LoadRenderHost(QUILL_RENDER_MODULE, glm::ivec2(opt.width, opt.height),
                                            opt.mode == Options::Mode::Window);
            for (auto& [frame, path] : opt.screenshots)
                render->ScreenshotAt(frame, path);
            if (!opt.quiet) std::fprintf(stdout, "game: rendering with %s\n", render->Describe().c_str());
        }
        engine::InstallPlatform(rt);
        if (render) render->Attach(rt);
        std::unique_ptr<engine::audio::AudioDevice> speakers;
        if (!opt.audioOut.empty())
            speakers = std::make_unique<engine::audio::WavFileDevice>(opt.audioOut);
        else if (opt.mode == Options::Mode::Window)
            speakers = engine::audio::OpenSpeakers(QUILL_AUDIO_MODULE);
        const bool heard = speakers != nullptr;
        engine::audio::AudioSystem& audio = engine::audio::InstallAudio(rt, std::move(speakers));
        if (heard && !opt.quiet)
            std::fprintf(stdout, "game: sound to %s\n", audio.device().Describe().c_str());
        if (render && opt.drawOnlyShots) {
            std::set<long> shots;
            for (const auto& shot : opt.screenshots)
                shots.insert(shot.first);
            if (engine::RenderPipeline* pipeline = engine::RenderPipeline::Current())
                pipeline->drawThisFrame = [shots] { return shots.count(engine::Time::frameCount) > 0; };
        }
        if (!opt.input.empty()) engine::Input::AddSource(engine::ScriptedInput::FromFile(opt.input));
        if (!opt.quiet)
            rt.sceneLoaded.Add([](engine::Scene* s) {
                std::fprintf(stdout, "game: scene '%s' loaded in frame %ld\n", s->name().c_str(),
                             static_cast<long>(engine::Time::frameCount));
            });
        rt.LoadBuildList();
        if (rt.buildList().empty())
            throw engine::ContentError(engine::Resources::FullPath("build.json"), "no scenes");
        rt.LoadSceneNow(opt.scene.empty() ? rt.buildList().front().name : opt.scene);

        long frames = opt.frames;
        if (opt.seconds >= 0) frames = static_cast<long>(opt.seconds / opt.dt + 0.5);
        if (frames < 0) frames = static_cast<long>(600.0 / opt.dt); // ten minutes of game time at most
        long ran = 0;
        if (!render) {
            ran = engine::RunHeadless(rt, opt.dt, frames);
        } else {
            const auto clock =
                opt.mode == Options::Mode::Window ? engine::FrameClock::RealTime : engine::FrameClock::Fixed;
            ran = engine::RunRendered(rt, *render, clock, opt.dt, frames);
        }
        audio.Finish();
        if (!opt.quiet) std::fprintf(stdout, "game: ran %ld frames\n", ran);
        return engine::Application::exitCode();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "game: %s\n", engine::ErrorReport(e).c_str());
        return 1;
    }
}
