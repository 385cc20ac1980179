// sound-tool: the game's sounds as the game makes them, written out to listen to.
//   sound-tool check [--content DIR] [--times]    makes every recipe; exit 1 naming the first faulty one;
//                                                 --times prints how long each took to make
//   sound-tool render OUTDIR [--content DIR] [NAME...]
//       writes OUTDIR/<kind>-<name>.wav for every sound, song (two passes of its loop, so the seam is
//       heard) and voice (a sample line babbled at the dialogue's typing speed), or only those named, and
//       prints each one's length, peak and loudness (the loudest 400 ms, RMS) and its recipe's size
//   sound-tool balance OUT.wav [--content DIR]
//       a made-up minute of play through the game's mixer - a scene's music, babble, the pen, taps, the
//       chime and the "no", the scene sounds - to judge the levels against each other
// Everything is rendered through the same mixer as the game (its room reverb and limiter included).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/audio/AudioSystem.h"
#include "platform/audio/Wav.h"
#include "platform/core/ContentError.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Runtime.h"
#include "platform/core/TextFile.h"

namespace fs = std::filesystem;
using namespace engine::audio;

namespace {

// Exits with 2, so a wrong command line can be told apart from a failed run, which returns 1 from
// main's catch. Exiting here instead of throwing keeps that catch out of it. An empty reason
// prints the usage text alone.
[[noreturn]] void Usage(const std::string& why) {
    if (!why.empty()) std::fprintf(stderr, "sound-tool: %s\n", why.c_str());
    std::fprintf(stderr, "usage: sound-tool check [--content DIR] [--times]\n"
                         "       sound-tool render OUTDIR [--content DIR] [NAME...]\n"
                         "       sound-tool balance OUT.wav [--content DIR]\n");
    std::exit(2);
}

// Lists the file stems of the .json files directly inside Audio/<sub>, without descending into
// subfolders. A missing folder gives an empty list, so the callers' loops simply do nothing.
std::vector<std::string> Names(const std::string& sub) {
    std::vector<std::string> names;
    const fs::path dir = fs::path(engine::Resources::ContentRoot()) / "Audio" / sub;
    if (!fs::is_directory(dir)) return names;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().extension() == ".json") names.push_back(e.path().stem().string());
    // Directory iteration has no specified order; sorting makes the reports, and the first failure
    // in a check, the same on each run.
    std::sort(names.begin(), names.end());
    return names;
}

struct Levels {
    double seconds = 0, peakDb = -200, loudDb = -200;
};

// Expects interleaved left and right samples, so two floats make one frame: at a rate of 48000,
// 96000 floats last 1.0 s. The peak is the largest absolute sample of either channel, not of their
// sum.
Levels Measure(const std::vector<float>& stereo) {
    Levels l;
    const std::size_t frames = stereo.size() / 2;
    l.seconds = static_cast<double>(frames) / kSampleRate;
    float peak = 0;
    for (float v : stereo)
        peak = std::max(peak, std::fabs(v));
    l.peakDb = GainToDecibels(peak);
    l.loudDb = GainToDecibels(LoudestWindow(stereo, 2));
    return l;
}

// Runs the mixer for `seconds`, calling `at(t)` every 1/60 s before that frame's share is made.
void Run(AudioSystem& audio, double seconds, const std::function<void(double)>& at) {
    // Rounded to whole frames: 1.5 s gives 90 steps. The time handed to the callback is computed
    // from the frame index, so no rounding error builds up, and it stops one frame short of the
    // full length (89/60 here).
    const int frames = static_cast<int>(std::lround(seconds * 60.0));
    for (int f = 0; f < frames; ++f) {
        if (at) at(f / 60.0);
        audio.Advance(1.0 / 60.0);
    }
}

// A device that keeps what it is given.
class Keep final : public AudioDevice {
public:
    // A frame is one left and one right sample, hence twice as many floats as frames.
    void Write(const float* s, int frames) override { samples.insert(samples.end(), s, s + 2 * frames); }
    std::string Describe() const override { return "memory"; }
    std::vector<float> samples;
};

std::size_t FileBytes(const std::string& sub, const std::string& name) {
    std::error_code ec;
    const auto size =
        fs::file_size(fs::path(engine::Resources::ContentRoot()) / "Audio" / sub / (name + ".json"), ec);
    // The error code overload does not throw, so a file that can't be read shows as 0 bytes in the
    // report and the rendering goes on.
    return ec ? 0 : static_cast<std::size_t>(size);
}

void Write(const fs::path& path, const std::vector<float>& stereo) {
    WavWriter w(path.string(), 2, kSampleRate);
    // The length passed is the number of floats over both channels, not the number of frames.
    w.Write(stereo.data(), stereo.size());
    w.Finish();
}

const char* kSampleLine = "Hello there! Do you know what time it is? I am NOT waiting all day.";

// An empty list means everything. Otherwise the match is exact and takes no account of kind, so a
// sound and a song with the same name are both rendered.
bool Wanted(const std::vector<std::string>& only, const std::string& name) {
    return only.empty() || std::find(only.begin(), only.end(), name) != only.end();
}

void Report(const char* kind, const std::string& name, const Levels& l, std::size_t bytes) {
    std::printf("%-6s %-22s %6.2f s  peak %6.1f dBFS  loud %6.1f dBFS  recipe %5zu bytes\n", kind,
                name.c_str(), l.seconds, l.peakDb, l.loudDb, bytes);
}

// Each item gets its own audio system and its own buffer, so no tail or reverb from one recording
// leaks into the next.
int Render(const fs::path& outDir, const std::vector<std::string>& only) {
    fs::create_directories(outDir);
    for (const std::string& name : Names("Sounds")) {
        if (!Wanted(only, name)) continue;
        auto keep = std::make_unique<Keep>();
        Keep& k = *keep;
        AudioSystem audio(std::move(keep));
        const auto& sound = audio.bank().GetSound(name);
        VoiceHandle h;
        const double len = sound.clip.seconds();
        if (sound.follow.present) {
            // A following loop: its parameter swept up and back down over four seconds.
            h = audio.Play(name);
            Run(audio, 5.0, [&](double t) {
                // The position in the range goes 0 to 1 over two seconds and back: 0.5 at t = 1, 1
                // at t = 2, 0.5 at t = 3. The clamp holds it at 0 after t = 4, where the formula
                // would turn negative.
                const double u = t < 2.0 ? t / 2.0 : std::max(0.0, (4.0 - t) / 2.0);
                audio.SetParameter(h, sound.follow.min +
                                          static_cast<float>(u) * (sound.follow.max - sound.follow.min));
                // Stopping at 4.5 s with a 0.1 s fade leaves about 0.4 s of the five for the tail.
                if (t > 4.5) audio.Stop(h, 0.1f);
            });
        } else {
            h = audio.Play(name);
            // A loop of 1.5 s runs 4.2 s and is stopped at 3.0, after two passes. A sound that
            // doesn't loop ends by itself, and the extra 1.2 s records what rings on after it.
            Run(audio, (sound.clip.loops ? 2.0 * len : len) + 1.2, [&](double t) {
                if (sound.clip.loops && t >= 2.0 * len) audio.Stop(h, 0.05f);
            });
        }
        Write(outDir / ("sound-" + name + ".wav"), k.samples);
        Report("sound", name, Measure(k.samples), FileBytes("Sounds", name));
    }
    for (const std::string& name : Names("Music")) {
        if (!Wanted(only, name)) continue;
        auto keep = std::make_unique<Keep>();
        Keep& k = *keep;
        AudioSystem audio(std::move(keep));
        const Song& song = audio.bank().GetSong(name);
        audio.PlayMusic(name, 0.0f);
        const double loop = static_cast<double>(song.loopFrames) / kSampleRate;
        // A loop of 20 s is recorded for 42.5 s: two passes, the 2 s fade asked for at 40, and
        // half a second more.
        Run(audio, 2.0 * loop + 2.5, [&](double t) {
            if (t >= 2.0 * loop) audio.StopMusic(2.0f);
        });
        Write(outDir / ("music-" + name + ".wav"), k.samples);
        Report("music", name, Measure(k.samples), FileBytes("Music", name));
    }
    // Voices: every speaker of the voice book, and the default one.
    std::vector<std::string> speakers;
    {
        AudioSystem probe(std::make_unique<SilentDevice>());
        const std::string path = engine::Resources::FullPath("Audio/Voices.json");
        // Without a voice book the list stays empty, and not even the default voice is rendered.
        if (engine::Resources::FileExists(path)) {
            // The loop binds to a member of the temporary book, which keeps the whole book alive
            // until the loop ends.
            for (const auto& [n, v] : ReadVoiceBook(engine::ReadTextFile(path), path).voices)
                speakers.push_back(n);
            // This label is also what selects the default voice on the command line, and it
            // becomes part of the file name.
            speakers.push_back("(default)");
        }
    }
    for (const std::string& speaker : speakers) {
        if (!Wanted(only, speaker)) continue;
        auto keep = std::make_unique<Keep>();
        Keep& k = *keep;
        AudioSystem audio(std::move(keep));
        const std::string line = kSampleLine;
        const int units = static_cast<int>(line.size());
        // The sample line is 67 plain ASCII characters, so bytes and characters agree. At 50 a
        // second it is fully typed after 1.34 s, and one more second is recorded.
        Run(audio, units / 50.0 + 1.0, [&](double t) {
            // Typed takes the running total, not the newly typed part: t = 0.5 gives 25. The cap
            // holds it at the full length for the rest of the run.
            const int typed = std::min(units, static_cast<int>(std::floor(t * 50.0)));
            audio.babble().Typed(speaker, line, typed);
            if (typed == units) audio.babble().Stop(speaker);
        });
        Write(outDir / ("voice-" + speaker + ".wav"), k.samples);
        // The voices share one book file, so there is no recipe size of their own to give.
        Report("voice", speaker, Measure(k.samples), 0);
    }
    return 0;
}

// Makes everything once, timing each (the time the game spends the first time it asks for it).
int Check(bool times) {
    AudioSystem audio(std::make_unique<SilentDevice>());
    int n = 0;
    auto timed = [&](const char* kind, const std::string& name, const std::function<void()>& make) {
        const auto start = std::chrono::steady_clock::now();
        make();
        // Counted only once the making has returned without throwing.
        ++n;
        if (times)
            std::printf(
                "%-6s %-22s made in %6.1f ms\n", kind, name.c_str(),
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    };
    for (const std::string& name : Names("Sounds"))
        timed("sound", name, [&] { audio.bank().GetSound(name); });
    for (const std::string& name : Names("Music"))
        timed("music", name, [&] { audio.bank().GetSong(name); });
    const std::string path = engine::Resources::FullPath("Audio/Voices.json");
    if (engine::Resources::FileExists(path)) {
        for (const auto& [speaker, v] : ReadVoiceBook(engine::ReadTextFile(path), path).voices)
            timed("voice", speaker, [&] { audio.bank().GetVoice(speaker); });
        timed("voice", "(default)", [&] { audio.bank().GetVoice(""); });
    }
    std::printf("sound-tool: %d recipes made, %.1f MB of samples\n", n,
                audio.bank().sampleBytes() / 1048576.0);
    return 0;
}

int Balance(const fs::path& out) {
    auto keep = std::make_unique<Keep>();
    Keep& k = *keep;
    AudioSystem audio(std::move(keep));
    // Kept outside the callback because the handle must last from the frame that starts the pen to
    // the later frames that steer and stop it.
    VoiceHandle pen;
    const std::string line = "Hey, shorty! Hand over your lunch money!";
    Run(audio, 40.0, [&](double t) {
        // True on a single frame for each cue: the window is one frame long, and the small margin
        // keeps rounding from letting the next frame in as well. For 1.4, frame 84 matches and
        // frame 85 does not.
        auto near = [&](double at) { return t >= at && t < at + 1.0 / 60.0 - 1e-9; };
        if (near(0.0)) audio.PlayMusic("Scenario_1C", 1.0f);
        if (near(1.0) || near(1.4)) audio.Play("Tap");
        // The line has 40 characters, so typing takes 0.8 s. The extra 0.1 s makes sure some
        // frames report the complete line before the calls end at about 2.9.
        if (t >= 2.0 && t < 2.0 + line.size() / 50.0 + 0.1) {
            const int typed =
                std::min<int>(static_cast<int>(line.size()), static_cast<int>((t - 2.0) * 50.0));
            audio.babble().Typed("Bully", line, typed);
        }
        if (near(4.0)) audio.babble().Stop();
        if (near(6.0)) pen = audio.Play("PenScratch");
        // Has to come after the cue above, which sets the handle on this same frame. The parameter
        // swings between 100 and 1500, about once every 1.26 s.
        if (t >= 6.0 && t < 9.0)
            audio.SetParameter(pen, static_cast<float>(800.0 + 700.0 * std::sin(t * 5.0)));
        if (near(9.0)) audio.Stop(pen, 0.08f);
        if (near(9.5)) audio.Play("Tap");
        if (near(10.0)) audio.Play("Rejected");
        if (near(12.0)) pen = audio.Play("PenScratch");
        if (t >= 12.0 && t < 14.0) audio.SetParameter(pen, 1200.0f);
        if (near(14.0)) audio.Stop(pen, 0.08f);
        if (near(14.5)) audio.Play("Accepted");
        if (near(16.0)) audio.Play("Hammer");
        if (near(18.0)) audio.Play("Cheers");
        if (near(20.0)) audio.Play("Confetti");
        if (near(21.0)) audio.Play("Sparkle");
        if (near(23.0)) audio.PlayMusic("Scenario_1D", 1.5f);
        if (near(25.0)) audio.Play("Door");
        if (near(27.0)) audio.Play("Dog");
        if (near(29.0)) audio.Play("RopeSnap");
        if (near(31.0)) audio.Play("Baby");
        // The 2 s fade ends around 36, leaving some four seconds of the recording for the sounds
        // to die away.
        if (near(34.0)) audio.StopMusic(2.0f);
    });
    Write(out, k.samples);
    const Levels l = Measure(k.samples);
    std::printf("balance: %.1f s, peak %.1f dBFS, loudest %.1f dBFS, limiter on %lld frames\n", l.seconds,
                l.peakDb, l.loudDb, static_cast<long long>(audio.mixer().stats().framesLimited));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) Usage("");
    const std::string command = argv[1];
    std::string content = QUILL_CONTENT_DIR;
    std::vector<std::string> rest;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        // Accepted anywhere after the command, and the last one given wins. Everything else,
        // --times included, stays in order in the rest.
        if (a == "--content") {
            if (i + 1 >= argc) Usage("--content needs a folder");
            content = argv[++i];
        } else {
            rest.push_back(a);
        }
    }
    engine::Log::SetEcho(true);
    try {
        // Created before the content root is set and kept until the command has returned its
        // result.
        engine::Runtime rt;
        engine::Resources::SetContentRoot(content);
        if (command == "check") return Check(std::find(rest.begin(), rest.end(), "--times") != rest.end());
        if (command == "render") {
            if (rest.empty()) Usage("render needs an output folder");
            const fs::path out = rest.front();
            // The first leftover argument is the folder, the others are names: "render out Tap
            // Door" writes only Tap and Door into out.
            rest.erase(rest.begin());
            return Render(out, rest);
        }
        if (command == "balance") {
            if (rest.size() != 1) Usage("balance needs one output file");
            return Balance(rest.front());
        }
        Usage("unknown command '" + command + "'");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sound-tool: %s\n", e.what());
        return 1;
    }
}
