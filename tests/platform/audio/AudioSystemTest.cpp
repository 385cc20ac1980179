// The audio system in a runtime: the frame step makes exactly the frame's share of game time, a sound asked
// for in a frame starts on that frame's first sample, a WAV of the mix is what sox reads back, and the game's
// --audio-out writes the whole run, the same on every run, without loading any sound library.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "platform/audio/AudioSystem.h"
#include "platform/audio/Wav.h"
#include "platform/core/Resources.h"
#include "platform/core/Runtime.h"
#include "support/AudioTestSupport.h"

namespace {

using namespace engine::audio;
using namespace audio_test;
namespace fs = std::filesystem;

fs::path TempFile(const std::string& name) {
    // The process id keeps test processes running at the same time from using each other's files.
    // This only builds the path and creates nothing.
    return fs::temp_directory_path() / ("quill-audio-" + std::to_string(::getpid()) + "-" + name);
}

TEST(AudioSystem, EachFrameMakesItsShareOfGameTimeAndTheFractionsAddUp) {
    engine::Runtime rt;
    auto device = std::make_unique<SilentDevice>();
    // Taken before the pointer is moved into InstallAudio, because the unique_ptr is empty
    // afterwards. The reference is good for as long as the runtime's audio keeps the device.
    SilentDevice& silent = *device;
    InstallAudio(rt, std::move(device));
    // 60 frames of 800 samples make 48000, one second at kSampleRate.
    for (int i = 0; i < 60; ++i)
        rt.RunFrame(1.0f / 60.0f);
    EXPECT_EQ(silent.framesWritten(), kSampleRate);
    // Dropping the fraction in each frame would give 7 x 6857 = 47999, one sample short, so the
    // remainder has to be carried from frame to frame.
    for (int i = 0; i < 7; ++i)
        rt.RunFrame(1.0f / 7.0f); // 6857.14... frames a frame
    // 1/7 has no exact float value, so the expected total starts from the same rounded float that
    // RunFrame received and only then widens to double.
    EXPECT_EQ(silent.framesWritten(),
              kSampleRate + std::llround(7 * static_cast<double>(1.0f / 7.0f) * kSampleRate));
    // A frame of no length adds no samples.
    rt.RunFrame(0.0f);
    EXPECT_EQ(silent.framesWritten(),
              kSampleRate + std::llround(7 * static_cast<double>(1.0f / 7.0f) * kSampleRate));
    EXPECT_THROW(InstallAudio(rt, nullptr), engine::UsageError) << "one audio system a runtime";
    // The refused second install leaves the first system as the current one.
    EXPECT_EQ(AudioSystem::Current(), rt.Find<AudioSystem>());
}

TEST(AudioSystem, ASoundAskedForInAFrameStartsOnThatFramesFirstSampleOfTheWav) {
    const fs::path wav = TempFile("onset.wav");
    {
        engine::Runtime rt;
        engine::Resources::SetContentRoot(QUILL_CONTENT_DIR);
        AudioSystem& audio = InstallAudio(rt, std::make_unique<WavFileDevice>(wav.string()));
        for (int frame = 1; frame <= 40; ++frame) {
            // Called before RunFrame, so the sound belongs to the frame about to be made and not
            // to the one after it.
            if (frame == 25) audio.Play("Tap"); // as game code would in frame 25's Update
            rt.RunFrame(1.0f / 60.0f);
        }
        // The file is read only after Finish has been called and the block has destroyed the
        // runtime.
        audio.Finish();
    }
    const WavData data = ReadWav(wav.string());
    EXPECT_EQ(data.channels, 2);
    EXPECT_EQ(data.sampleRate, kSampleRate);
    EXPECT_EQ(data.frames(), 40 * 800);
    // Stays -1 when the whole file is silent, which then fails the lower bound below. Samples are
    // interleaved, so index 2 * i looks at the left channel.
    std::int64_t first = -1;
    for (std::int64_t i = 0; i < data.frames() && first < 0; ++i)
        if (data.samples[static_cast<std::size_t>(2 * i)] != 0) first = i;
    // Frame 25's share begins after 24 frames of 800 samples; the sound's own first sample is its rise from
    // 0.
    EXPECT_GE(first, 24 * 800);
    EXPECT_LE(first, 24 * 800 + 1);
    if (std::string(QUILL_SOXI).empty())
        GTEST_SKIP() << "sox is not installed (scripts/setup.sh installs it)";
    // sox reads the header on its own: channels, rate, bits and length.
    std::string text;
    // Each option prints one value on its own line, so the order of this list is the order of the
    // lines in the expected text.
    for (const char* what : {"-c", "-r", "-b", "-s"}) {
        FILE* p = ::popen((std::string(QUILL_SOXI) + " " + what + " " + wav.string()).c_str(), "r");
        ASSERT_TRUE(p);
        char buffer[256] = {};
        while (std::fgets(buffer, sizeof buffer, p))
            text += buffer;
        EXPECT_EQ(::pclose(p), 0);
    }
    // Two channels, 48000 Hz, 16 bits and 40 x 800 = 32000 samples per channel.
    EXPECT_EQ(text, "2\n48000\n16\n32000\n");
    fs::remove(wav);
}

TEST(AudioSystem, WithEveryBusAtZeroTheMixIsSilentAndAPausedMixToo) {
    engine::Runtime rt;
    engine::Resources::SetContentRoot(QUILL_CONTENT_DIR);
    auto keep = std::make_unique<KeepDevice>();
    KeepDevice& out = *keep;
    AudioSystem& audio = InstallAudio(rt, std::move(keep));
    audio.SetVolume(Bus::Effects, 0.0f, 0.0f);
    audio.SetVolume(Bus::Voices, 0.0f, 0.0f);
    audio.SetVolume(Bus::Music, 0.0f, 0.0f);
    // Music, a sound effect and babble are all started, so the silence below is not for want of
    // something to play.
    audio.PlayMusic("Scenario_1C", 0.0f);
    audio.Play("Cheers");
    for (int i = 0; i < 30; ++i) {
        audio.babble().Typed("Lily", "Happy anniversary!", i);
        rt.RunFrame(1.0f / 60.0f);
    }
    EXPECT_EQ(Peak(out.samples), 0.0);
    audio.SetVolume(Bus::Music, 1.0f, 0.0f);
    rt.RunFrame(1.0f / 60.0f);
    // The device has kept samples since the start, but all earlier ones were just shown to be
    // zero, so a peak above zero comes from the last frame.
    EXPECT_GT(Peak(out.samples), 0.0) << "the music was playing all along";
    audio.Pause(0.0f);
    // The kept samples include the audible frame, so they are dropped before silence is measured
    // again.
    out.samples.clear();
    for (int i = 0; i < 30; ++i)
        rt.RunFrame(1.0f / 60.0f);
    EXPECT_EQ(Peak(out.samples), 0.0);
    EXPECT_TRUE(audio.paused());
}

// A paused runtime holds its mix: after the short fade the output is silent and the song stands where it
// was, a sound played to be heard while paused (the pause menu's tap) is heard, and resuming goes on from
// the song's same place.
TEST(AudioSystem, APausedRuntimeHoldsItsMixWhereItWasAndResumesFromThere) {
    engine::Runtime rt;
    engine::Resources::SetContentRoot(QUILL_CONTENT_DIR);
    auto keep = std::make_unique<KeepDevice>();
    KeepDevice& out = *keep;
    AudioSystem& audio = InstallAudio(rt, std::move(keep));
    audio.PlayMusic("Scenario_1A", 0.0f);
    for (int i = 0; i < 30; ++i)
        rt.RunFrame(1.0f / 60.0f);
    rt.SetPaused(true);
    // Six frames last 0.1 s, a little longer than the fade.
    for (int i = 0; i < 6; ++i) // the fade out (0.08 s)
        rt.RunFrame(1.0f / 60.0f);
    EXPECT_TRUE(audio.paused());
    // Read once the fade is over, as the place the song must hold to and later resume from.
    const std::int64_t heldAt = audio.musicPosition();
    out.samples.clear();
    for (int i = 0; i < 60; ++i)
        rt.RunFrame(1.0f / 60.0f);
    EXPECT_EQ(Peak(out.samples), 0.0) << "nothing is heard while paused";
    EXPECT_EQ(audio.musicPosition(), heldAt);
    // 60 frames of 800 samples in two channels are 96000 values. A paused runtime that made no
    // output would leave the list empty.
    EXPECT_EQ(out.samples.size(), 2u * 60 * 800) << "the paused frames still make their share, silent";
    PlayOptions menu;
    menu.playsWhilePaused = true;
    audio.Play("Tap", menu);
    // Cleared so that the peak below is measured over the tap's frame alone.
    out.samples.clear();
    rt.RunFrame(1.0f / 60.0f);
    EXPECT_GT(Peak(out.samples), 0.01) << "the menu's tap plays while paused";
    rt.SetPaused(false);
    for (int i = 0; i < 30; ++i)
        rt.RunFrame(1.0f / 60.0f);
    EXPECT_FALSE(audio.paused());
    // 30 x 800 = 24000 samples further on: neither the paused frames nor the one that played the
    // tap moved the song.
    EXPECT_EQ(audio.musicPosition(), heldAt + 30 * 800) << "the song goes on from where it stood";
}

TEST(AudioSystem, AFailingWavIsReportedWithItsPath) {
    // The inner catch checks the message and rethrows, so EXPECT_THROW still sees the exception
    // and its type.
    EXPECT_THROW(
        {
            try {
                WavFileDevice device("/no/such/folder/out.wav");
            } catch (const std::runtime_error& e) {
                EXPECT_NE(std::string(e.what()).find("cannot write the audio file /no/such/folder/out.wav"),
                          std::string::npos);
                throw;
            }
        },
        std::runtime_error);
    const fs::path bad = TempFile("bad.wav");
    // The RIFF and WAVE tags are where a reader looks for them, but no usable chunk follows, so
    // checking the tags alone would not reject it. The temporary stream closes at the end of the
    // statement, before the file is read.
    std::ofstream(bad) << "RIFF1234WAVEjunk";
    EXPECT_THROW(ReadWav(bad.string()), std::runtime_error);
    fs::remove(bad);
}

struct Finished {
    // The raw status from waitpid, to be taken apart with WIFEXITED and WEXITSTATUS; it is not the
    // exit code itself.
    int status = -1;
    std::string out, err;
};

// Runs the game headless with its own settings folder; `env` is added to its environment.
Finished RunGame(std::vector<std::string> args, const std::string& env = "") {
    // The folder name is the same for each call in this process and the folder is removed at the
    // end, so calls must not overlap.
    const fs::path dir = TempFile("game");
    fs::create_directories(dir);
    // Placed in front of the caller's arguments, so the first entry is the program path that execv
    // is given.
    args.insert(args.begin(),
                {QUILL_GAME, "--content", QUILL_CONTENT_DIR, "--data-dir", (dir / "data").string()});
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Done in the child, so the test's own environment is unchanged. putenv keeps the pointer
        // instead of copying the text, and env stays alive until execv replaces the process.
        if (!env.empty()) ::putenv(const_cast<char*>(env.c_str()));
        // Output goes to files, so the parent can wait for the exit before reading; with a pipe, a
        // long output could fill it and block the child. A failed redirect exits with 126 and a
        // failed execv with 127, through _exit so that the child skips the exit handlers it
        // inherited from the test program.
        if (!std::freopen((dir / "out.txt").c_str(), "w", stdout) ||
            !std::freopen((dir / "err.txt").c_str(), "w", stderr))
            ::_exit(126);
        // Holds pointers into the strings of args, which must not change from here on. execv needs
        // the closing null.
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    Finished r;
    ::waitpid(pid, &r.status, 0);
    std::stringstream out, err;
    out << std::ifstream(dir / "out.txt").rdbuf();
    err << std::ifstream(dir / "err.txt").rdbuf();
    r.out = out.str();
    r.err = err.str();
    fs::remove_all(dir);
    return r;
}

std::string Bytes(const fs::path& p) {
    std::stringstream s;
    s << std::ifstream(p, std::ios::binary).rdbuf();
    return s.str();
}

TEST(GameAudioOut, AHeadlessRunWritesItsWholeGameTimeTheSameEachTimeAndLoadsNoSoundLibrary) {
    const fs::path a = TempFile("a.wav"), b = TempFile("b.wav");
    // LD_DEBUG=files makes the dynamic loader report the libraries it opens on standard error.
    const Finished first =
        RunGame({"--frames", "90", "--dt", "0.02", "--audio-out", a.string()}, "LD_DEBUG=files");
    ASSERT_TRUE(WIFEXITED(first.status) && WEXITSTATUS(first.status) == 0) << first.err.substr(0, 2000);
    EXPECT_NE(first.out.find("game: sound to WAV file " + a.string()), std::string::npos) << first.out;
    // Without this check, a run with no loader report would pass the library search below while
    // proving nothing.
    ASSERT_NE(first.err.find("file="), std::string::npos) << "the loader reported nothing";
    for (const char* lib : {"libSDL2", "libasound", "libpulse", "libquill_audio_sdl"})
        EXPECT_EQ(first.err.find(lib), std::string::npos) << lib << " loaded for a WAV";
    // Run without the loader report and with --quiet, so the byte comparison also shows that
    // neither changes the sound.
    const Finished second = RunGame({"--quiet", "--frames", "90", "--dt", "0.02", "--audio-out", b.string()});
    ASSERT_TRUE(WIFEXITED(second.status) && WEXITSTATUS(second.status) == 0) << second.err;
    const WavData data = ReadWav(a.string());
    // 90 frames of 0.02 s at 48000 Hz are 86400 samples. The step is rounded to float first, which
    // puts the product just under that, and llround brings it back.
    EXPECT_EQ(data.frames(), std::llround(90 * static_cast<double>(0.02f) * kSampleRate))
        << "1.8 s of game time";
    EXPECT_EQ(Bytes(a), Bytes(b));
    fs::remove(a);
    fs::remove(b);
}

TEST(GameAudioOut, AnUnwritableFileStopsTheRunNamingItAndAMissingPathIsBadUsage) {
    const Finished refused = RunGame({"--frames", "2", "--audio-out", "/no/such/folder/x.wav"});
    // Exit code 1 stands for a run that failed and 2, below, for a command line that was wrong.
    EXPECT_TRUE(WIFEXITED(refused.status) && WEXITSTATUS(refused.status) == 1);
    EXPECT_NE(refused.err.find("cannot write the audio file /no/such/folder/x.wav"), std::string::npos)
        << refused.err;
    // The option comes last on the command line, so nothing follows it to serve as its value.
    const Finished usage = RunGame({"--audio-out"});
    EXPECT_TRUE(WIFEXITED(usage.status) && WEXITSTATUS(usage.status) == 2);
    EXPECT_NE(usage.err.find("--audio-out needs a value"), std::string::npos) << usage.err;
}

} // namespace
