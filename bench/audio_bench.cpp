// The sound's cost. A frame of the mix (1/60 s at 48 kHz) with 16 voices, and with a scene's song, babble and
// effects on top, with the allocations it makes (counter allocs, per frame; it must be 0). Making every
// recipe of the game once. And a whole play of level one headless with its mix written to a WAV, beside the
// same play without sound: the counters give the mix's wall time per minute of game time.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "AllocationCounter.h"
#include "app/Boot.h"
#include "flow/LevelManager.h"
#include "loading/FadingPanel.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/host/Engine.h"
#include "platform/input/model/Input.h"
#include "platform/input/model/ScriptedInput.h"
#include "platform/serialize/Settings.h"

namespace {

namespace fs = std::filesystem;
using namespace engine::audio;

AudioClip Tone(float hz, int frames, bool loops) {
    AudioClip c;
    c.channels = 1;
    c.samples.resize(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i)
        c.samples[static_cast<std::size_t>(i)] =
            static_cast<std::int16_t>(3000.0 * std::sin(6.283185307 * hz * i / kSampleRate));
    c.loops = loops;
    c.loopEnd = frames;
    return c;
}

// 16 voices as a busy moment has them: eight loops (half through their low-pass, all sent to the room), eight
// one-shots at other pitches, played again as they end.
void BM_MixerFrame16Voices(benchmark::State& state) {
    Mixer m;
    const AudioClip loop = Tone(220.0f, kSampleRate, true), shot = Tone(880.0f, kSampleRate / 2, false);
    std::vector<VoiceHandle> shots;
    for (int i = 0; i < 8; ++i) {
        PlayParams p;
        p.loop = true;
        p.lowpass = i % 2 ? 2000.0f : 0.0f;
        p.reverb = 0.2f;
        p.pan = -0.8f + 0.2f * i;
        m.Play(loop, p);
        PlayParams q;
        q.pitch = 0.8f + 0.05f * i;
        shots.push_back(m.Play(shot, q));
    }
    std::vector<float> out(2 * 800);
    const long long before = g_allocations.load();
    long frames = 0;
    for (auto _ : state) {
        for (VoiceHandle& h : shots)
            if (!m.IsPlaying(h)) h = m.Play(shot, PlayParams{});
        m.Render(out.data(), 800);
        benchmark::DoNotOptimize(out.data());
        ++frames;
    }
    state.counters["voices"] = m.activeVoices();
    state.counters["allocs"] =
        static_cast<double>(g_allocations.load() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_MixerFrame16Voices)->Unit(benchmark::kMicrosecond);

// The game's own mix at its busiest: a scene's song, a speaker babbling, the pen following the finger and
// effects one after another.
void BM_MixerFrameOfPlay(benchmark::State& state) {
    engine::Log::SetEcho(false);
    engine::Runtime rt;
    engine::Resources::SetContentRoot(QUILL_CONTENT_DIR);
    AudioSystem audio(std::make_unique<SilentDevice>());
    audio.PlayMusic("Scenario_1D", 0.0f);
    const VoiceHandle pen = audio.Play("PenScratch");
    const char* effects[] = {"Tap", "Accepted", "Sparkle", "Confetti", "Cheers", "Rejected"};
    for (const char* e : effects)
        audio.bank().GetSound(e);
    audio.bank().GetVoice("Lily"); // made once, before the frames that are timed
    const std::string line = "Happy anniversary! Did you bring me something?";
    audio.babble().Typed("Lily", line, 0);
    long frame = 0;
    const long long before = g_allocations.load();
    for (auto _ : state) {
        audio.babble().Typed("Lily", line,
                             static_cast<int>(frame % 120) * 50 / 60 % static_cast<int>(line.size()));
        audio.SetParameter(pen, static_cast<float>(frame % 90) * 25.0f);
        if (frame % 40 == 0) audio.Play(effects[(frame / 40) % 6]);
        audio.Advance(1.0 / 60.0);
        ++frame;
    }
    state.counters["voices"] = audio.mixer().activeVoices();
    state.counters["allocs"] =
        static_cast<double>(g_allocations.load() - before) / static_cast<double>(frame);
}
BENCHMARK(BM_MixerFrameOfPlay)->Unit(benchmark::kMicrosecond);

// Every sound, song and voice of the game made once, as a run that meets them all does.
void BM_MakeEveryRecipe(benchmark::State& state) {
    engine::Log::SetEcho(false);
    std::vector<std::string> sounds, songs;
    for (const auto& e : fs::directory_iterator(fs::path(QUILL_CONTENT_DIR) / "Audio/Sounds"))
        sounds.push_back(e.path().stem().string());
    for (const auto& e : fs::directory_iterator(fs::path(QUILL_CONTENT_DIR) / "Audio/Music"))
        songs.push_back(e.path().stem().string());
    std::size_t bytes = 0;
    for (auto _ : state) {
        engine::Runtime rt;
        engine::Resources::SetContentRoot(QUILL_CONTENT_DIR);
        SoundBank bank;
        for (const std::string& s : sounds)
            bank.GetSound(s);
        for (const std::string& s : songs)
            bank.GetSong(s);
        for (const char* v : {"Mom", "Buddy", "Bully", "Lily", "Ms. Gray", "Doctor", "Girl", "Queen", "?"})
            bank.GetVoice(v);
        bytes = bank.sampleBytes();
    }
    state.counters["MB"] = static_cast<double>(bytes) / 1048576.0;
}
BENCHMARK(BM_MakeEveryRecipe)->Unit(benchmark::kMillisecond);

// Level one played headless from its replay to the end panel. With sound, the mix goes to a WAV file and
// the level is heard as a player would meet it - each scene's song, its babble, taps and scene sounds, all
// the game's own - with a sound every two seconds on top. Counter game_s is the game time; compare the two
// rows' times for the mix's cost.
long PlayLevel(const fs::path& data, const fs::path* wav) {
    fs::remove_all(data);
    fs::create_directories(data);
    BootConfig config;
    config.contentRoot = QUILL_CONTENT_DIR;
    config.dataDir = data.string();
    config.platform = engine::RuntimePlatform::Android;
    config.inputs = {
        engine::ScriptedInput::FromFile(std::string(QUILL_CONTENT_DIR) + "/Replays/level1-first.txt")};
    if (wav) config.audioDevice = [wav] { return std::make_unique<WavFileDevice>(wav->string()); };
    Boot game(std::move(config));
    engine::Runtime::Scope scope(game.runtime());
    AudioSystem* audio = wav ? AudioSystem::Current() : nullptr;
    const char* effects[] = {"Tap", "Accepted", "Door", "Dog", "Hammer", "Cheers", "Sparkle", "Baby"};
    for (long frame = 1; frame <= 60 * 600; ++frame) {
        if (audio && frame % 120 == 0) audio->Play(effects[(frame / 120) % 8]);
        game.Frame(1.0f / 60.0f);
        const LevelManager* lm = LevelManager::Instance();
        if (lm && lm->endPanel && lm->endPanel->gameObject()->activeInHierarchy()) {
            if (audio) audio->Finish();
            return frame;
        }
    }
    return -1;
}

void BM_LevelReplay(benchmark::State& state, bool sound) {
    engine::Log::SetEcho(false);
    Boot::RegisterTypes();
    const fs::path data = fs::temp_directory_path() / "quill-bench-audio";
    const fs::path wav = fs::temp_directory_path() / "quill-bench-audio.wav";
    long frames = 0;
    for (auto _ : state) {
        frames = PlayLevel(data, sound ? &wav : nullptr);
        if (frames < 0) {
            state.SkipWithError("the replay never reached the end panel");
            break;
        }
    }
    fs::remove_all(data);
    fs::remove(wav);
    state.counters["game_s"] = static_cast<double>(frames) / 60.0;
}
BENCHMARK_CAPTURE(BM_LevelReplay, silent, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LevelReplay, with_sound_to_wav, true)->Unit(benchmark::kMillisecond);

} // namespace
