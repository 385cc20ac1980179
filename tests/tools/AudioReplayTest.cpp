// The whole level's sound as the game writes it: each shipped replay played headless with --audio-out. The
// file lasts the run's game time, the mix never reaches full scale, every sound a scene shows and the chime
// of every drawing taken start within 100 ms of the frame the log names for them (found by onset detection in
// the WAV), and with both stored volumes at 0 the file is silence.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/CommandRun.h"
#include "support/RuntimeFixture.h"

namespace {

namespace fs = std::filesystem;

struct GameRun {
    int code = -1;
    std::string out;
    double wall = 0;
};

// Plays `replay` headless to its end line, writing the mix to `wav`, with `settings` as the stored file.
GameRun PlayReplay(const fs::path& data, const std::string& replay, const fs::path& wav,
                   const std::string& settings) {
    fs::create_directories(data);
    if (!settings.empty()) std::ofstream(data / "settings.json") << settings;
    const std::string cmd = std::string(QUILL_BINARY_DIR) + "/game --data-dir '" + data.string() +
                            "' --headless --verbose --platform android --input '" +
                            std::string(QUILL_CONTENT_DIR) + "/Replays/" + replay + "' --audio-out '" +
                            wav.string() + "' 2>&1";
    const auto began = std::chrono::steady_clock::now();
    const testing_support::CommandRun run = testing_support::RunCommand(cmd);
    return {run.code, run.out,
            std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count()};
}

// The left and right samples of a 16-bit stereo WAV, interleaved; empty when it is not one.
std::vector<std::int16_t> ReadPcm(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto u32 = [&](size_t at) {
        std::uint32_t v = 0;
        std::memcpy(&v, bytes.data() + at, 4);
        return v;
    };
    if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) return {};
    for (size_t at = 12; at + 8 <= bytes.size(); at += 8 + u32(at + 4)) {
        if (bytes.compare(at, 4, "data") != 0) continue;
        const size_t size = std::min<size_t>(u32(at + 4), bytes.size() - at - 8);
        std::vector<std::int16_t> pcm(size / 2);
        std::memcpy(pcm.data(), bytes.data() + at + 8, pcm.size() * 2);
        return pcm;
    }
    return {};
}

long FramesRun(const std::string& out) {
    std::smatch m;
    return std::regex_search(out, m, std::regex(R"(game: ran (\d+) frames)")) ? std::stol(m[1]) : -1;
}

constexpr int kRate = 48000;
constexpr int kPerFrame = kRate / 60;

// The RMS (0..1) of both channels over [from, from + count) sample frames.
double Rms(const std::vector<std::int16_t>& pcm, long from, long count) {
    double sum = 0;
    long n = 0;
    for (long i = std::max(0L, from); i < from + count && 2 * i + 1 < static_cast<long>(pcm.size());
         ++i, n += 2)
        for (int c = 0; c < 2; ++c) {
            const double v = pcm[static_cast<size_t>(2 * i + c)] / 32768.0;
            sum += v * v;
        }
    return n ? std::sqrt(sum / static_cast<double>(n)) : 0.0;
}

// Where a sound begins after `at`: the first 5 ms window within `within` sample frames whose level is 12 dB
// above the 60 ms before `at` and above -60 dBFS; -1 when none is.
long Onset(const std::vector<std::int16_t>& pcm, long at, long within) {
    const long window = kRate / 200;
    const double before = Rms(pcm, at - kRate * 60 / 1000, kRate * 60 / 1000);
    for (long w = at; w < at + within; w += window)
        if (const double level = Rms(pcm, w, window); level > 4 * before && level > 0.001) return w - at;
    return -1;
}

class AudioReplay : public testing_support::RuntimeFixture {};

// Heard without the songs, as an engineer solos a bus: the music plays under everything and would hide a
// soft sound's first milliseconds. Between them the two replays take every ending, so every scene sound.
TEST_F(AudioReplay, EverySceneSoundStartsOnTheFrameTheLogNamesForIt) {
    std::set<std::string> heard;
    const std::regex sound(R"(: sound '(\w+)' starts in frame (\d+))");
    for (const char* replay : {"level1-first.txt", "level1-second.txt"}) {
        SCOPED_TRACE(replay);
        const fs::path wav = dataDir() / (std::string(replay) + ".wav");
        const GameRun run = PlayReplay(dataDir() / replay, replay, wav, R"({"MusicVolume": 0})");
        ASSERT_EQ(run.code, 0) << run.out;
        const std::vector<std::int16_t> pcm = ReadPcm(wav);
        const long frames = FramesRun(run.out);
        EXPECT_EQ(static_cast<long>(pcm.size()), 2 * frames * kPerFrame)
            << "the file lasts the run's game time";
        int checked = 0;
        for (std::sregex_iterator it(run.out.begin(), run.out.end(), sound), end; it != end;
             ++it, ++checked) {
            const std::string name = (*it)[1];
            const long frame = std::stol((*it)[2]);
            heard.insert(name);
            const long onset = Onset(pcm, (frame - 1) * kPerFrame, kRate / 10);
            EXPECT_GE(onset, 0) << name << " in frame " << frame << " is not heard within 100 ms";
        }
        EXPECT_GE(checked, 6 + 11) << "the scene sounds and a chime for each of the eleven drawings taken";
    }
    EXPECT_EQ(heard,
              (std::set<std::string>{"Accepted", "Baby", "Cheers", "Dog", "Door", "Hammer", "RopeSnap"}))
        << "every scene sound, and the chime of each drawing taken";
}

TEST_F(AudioReplay, TheWholeLevelNeverClipsAndBothVolumesAtZeroAreSilence) {
    struct Case {
        const char* what;
        const char* settings;
        bool silent;
    };
    const Case cases[] = {
        {"the stored volumes as a first launch has them", "", false},
        {"both volumes stored at 0", R"({"SoundVolume": 0, "MusicVolume": 0})", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path wav = dataDir() / (std::string(c.silent ? "silent" : "loud") + ".wav");
        const GameRun run =
            PlayReplay(dataDir() / (c.silent ? "silent" : "loud"), "level1-first.txt", wav, c.settings);
        ASSERT_EQ(run.code, 0) << run.out;
        const std::vector<std::int16_t> pcm = ReadPcm(wav);
        const long frames = FramesRun(run.out);
        ASSERT_GT(frames, 60 * 60) << "the whole level, over a minute";
        EXPECT_EQ(static_cast<long>(pcm.size()), 2 * frames * kPerFrame);
        int peak = 0;
        for (std::int16_t v : pcm)
            peak = std::max(peak, std::abs(static_cast<int>(v)));
        if (c.silent) {
            EXPECT_EQ(peak, 0) << "a silent mix";
        } else {
            EXPECT_GT(peak, 3000) << "the level is heard";
            EXPECT_LE(peak, static_cast<int>(32767 * std::pow(10.0, -0.5 / 20) + 1))
                << "under the limiter's ceiling";
        }
        std::printf(
            "%s: %ld frames (%.1f s of play) with --audio-out in %.2f s of wall time: %.2f s a minute\n",
            c.what, frames, frames / 60.0, run.wall, run.wall / (frames / 3600.0));
    }
}

} // namespace
