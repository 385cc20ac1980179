#pragma once
// The `game` command: its options, and the run they ask for, started through the boot.
//   game [--scene NAME] [--frames N | --seconds S] [--dt S] [--input SCRIPT] [--platform NAME]
//        [--content DIR] [--data-dir DIR] [--quiet]
//        [--headless | --offscreen | --window] [--size WxH] [--screenshot FRAME:PATH]... [--draw-only-shots]
//        [--audio-out PATH] [--help] [--version]
// A run ends when the game quits, when a window is closed, after --frames or --seconds, or when the
// replay given with --input reaches its end line; nothing else bounds it.
// Exit codes: 0 ok, 1 a content error (one line naming the file and entry), 2 bad usage.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/audio/AudioDevice.h"
#include "platform/host/RenderHost.h"

struct GameOptions {
    enum class Mode { Headless, Offscreen, Window };
    std::string scene;
    long frames = -1;
    double seconds = -1;
    float dt = 1.0f / 60.0f;
    std::string input;
    std::string content; // empty: the content folder the game was built with
    std::string dataDir;
    std::string platform;
    bool quiet = false;
    bool drawOnlyShots = false;
    Mode mode = Mode::Headless;
    int width = 1080, height = 1920;
    std::vector<std::pair<long, std::string>> screenshots;
    std::string audioOut; // the mix as a WAV file, in game time
};

// What the command line said instead of a run: --help or --version (code 0, text for standard output),
// or bad usage (code 2, text for standard error).
struct GameCommandExit {
    int code;
    std::string text;
};

std::variant<GameOptions, GameCommandExit> ParseGameCommand(const std::vector<std::string>& args);

// The frames a run is bounded to: --frames, or --seconds at the step; Boot::kUnbounded otherwise.
long FrameBound(const GameOptions& options);

// How the game gets pixels: a render host of `size`, in a window or offscreen.
using RenderHostMaker = std::function<std::unique_ptr<engine::RenderHost>(glm::ivec2 size, bool window)>;

// How the game gets sound: the machine's speakers (a window's), or null to play silently.
using SpeakersMaker = std::function<std::unique_ptr<engine::audio::AudioDevice>()>;

// Runs the game as `options` say, with `defaultContent` when they name no content folder. Reports a
// failure in one line on standard error; returns the exit code.
int RunGame(const GameOptions& options, const std::string& defaultContent,
            const RenderHostMaker& makeRenderHost, const SpeakersMaker& openSpeakers = {});
