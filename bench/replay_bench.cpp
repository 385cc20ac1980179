// A whole play of level one headless: the shipped replays (content/Replays/level1-*.txt) from the launch
// scene to the end panel, as the game command plays them. Reports the wall time of one whole level and the
// game time it covers (counters: frames, game_s).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "app/Boot.h"
#include "flow/LevelManager.h"
#include "loading/FadingPanel.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/host/Engine.h"
#include "platform/input/model/Input.h"
#include "platform/input/model/ScriptedInput.h"
#include "platform/serialize/Settings.h"

namespace {

namespace fs = std::filesystem;

// Frames until the end panel is shown, or -1 if it never is within ten minutes of game time.
long PlayLevel(const std::string& replay, const fs::path& data) {
    fs::remove_all(data);
    fs::create_directories(data);
    // A game of its own: input, sources and assets are the runtime's, so each play starts clean.
    BootConfig config;
    config.contentRoot = QUILL_CONTENT_DIR;
    config.dataDir = data.string();
    config.platform = engine::RuntimePlatform::Android;
    config.inputs = {engine::ScriptedInput::FromFile(replay)};
    Boot game(std::move(config));
    for (long frame = 1; frame <= 60 * 600; ++frame) {
        game.Frame(1.0f / 60.0f);
        const LevelManager* lm = LevelManager::Instance();
        if (lm && lm->endPanel && lm->endPanel->gameObject()->activeInHierarchy()) return frame;
    }
    return -1;
}

void BM_WholeLevelReplay(benchmark::State& state, const char* name) {
    engine::Log::SetEcho(false);
    Boot::RegisterTypes();
    const std::string replay = std::string(QUILL_CONTENT_DIR) + "/Replays/" + name;
    const fs::path data = fs::temp_directory_path() / "quill-bench-replay";
    long frames = 0;
    for (auto _ : state) {
        frames = PlayLevel(replay, data);
        if (frames < 0) {
            state.SkipWithError("the replay never reached the end panel");
            break;
        }
    }
    fs::remove_all(data);
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["game_s"] = static_cast<double>(frames) / 60.0;
}

BENCHMARK_CAPTURE(BM_WholeLevelReplay, first, "level1-first.txt")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WholeLevelReplay, second, "level1-second.txt")->Unit(benchmark::kMillisecond);

} // namespace
