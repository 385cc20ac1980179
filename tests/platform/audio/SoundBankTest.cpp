// The game's own sounds (content/Audio): every recipe makes, none clips, the pen follows its speed, the
// babble is words with silence between them and each speaker is their own voice, and the music
// crossfades from one scene's song to the next.
#include <filesystem>

#include <gtest/gtest.h>

#include "platform/audio/AudioSystem.h"
#include "platform/core/ContentError.h"
#include "platform/core/Resources.h"
#include "platform/core/Runtime.h"
#include "support/AudioTestSupport.h"

namespace {

using namespace engine::audio;
using namespace audio_test;
namespace fs = std::filesystem;

// Each test reads the raw mix through `out`, while `audio` owns the device, so `out` is valid only
// as long as `audio` lives. Members are destroyed in reverse order, so the audio system goes
// before the runtime.
class SoundBankTest : public ::testing::Test {
protected:
    SoundBankTest() {
        // The content root belongs to the current runtime and is refused without one; `rt` already
        // exists here because members are built before the constructor body runs.
        engine::Resources::SetContentRoot(QUILL_CONTENT_DIR);
        auto keep = std::make_unique<KeepDevice>();
        // Taken before the move, which leaves `keep` null.
        out = keep.get();
        audio = std::make_unique<AudioSystem>(std::move(keep));
    }
    // Runs `seconds` of the mix in frames of 1/60 s, calling `each(frame)` before each frame's share.
    void Run(double seconds, const std::function<void(int)>& each = {}) {
        // Rounds to whole frames, so a time that is not a multiple of 1/60 s can be off by up to
        // half a frame.
        const int frames = static_cast<int>(std::lround(seconds * 60.0));
        for (int f = 0; f < frames; ++f) {
            if (each) each(f);
            audio->Advance(1.0 / 60.0);
        }
    }
    std::vector<std::string> Names(const std::string& sub) const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(fs::path(QUILL_CONTENT_DIR) / "Audio" / sub))
            names.push_back(e.path().stem().string());
        // A directory is listed in no promised order; sorting makes every run go through the names
        // alike.
        std::sort(names.begin(), names.end());
        return names;
    }

    engine::Runtime rt;
    KeepDevice* out = nullptr;
    std::unique_ptr<AudioSystem> audio;
};

TEST_F(SoundBankTest, EverySoundSongAndVoiceOfTheGameMakesAndStaysUnderFullScale) {
    const std::vector<std::string> sounds = Names("Sounds"), songs = Names("Music");
    for (const char* wanted : {"PenScratch", "Accepted", "Rejected", "Tap", "Door", "Dog", "Hammer",
                               "RopeSnap", "Cheers", "Baby", "Confetti", "Sparkle"})
        EXPECT_NE(std::find(sounds.begin(), sounds.end(), wanted), sounds.end()) << wanted;
    for (const std::string& name : sounds) {
        const AudioClip& clip = audio->bank().GetSound(name).clip;
        // Held as int because the magnitude of -32768 does not fit in 16 bits. With the two bounds
        // below, a peak passes from 328 to 29490.
        int peak = 0;
        for (std::int16_t v : clip.samples)
            peak = std::max(peak, std::abs(static_cast<int>(v)));
        EXPECT_GT(peak, 32767 / 100) << name << " is all but silent";
        EXPECT_LT(peak, 32767 * 0.9) << name << " leaves no room under full scale";
    }
    EXPECT_EQ(songs.size(), 7u) << "one song per scene";
    for (const std::string& name : songs) {
        const Song& song = audio->bank().GetSong(name);
        EXPECT_GT(song.loopFrames, 10 * kSampleRate) << name;
        EXPECT_GT(song.notes.size(), 20u) << name;
    }
    for (const char* speaker :
         {"Mom", "Buddy", "Bully", "Lily", "Ms. Gray", "Doctor", "Girl", "Queen", "Someone"})
        EXPECT_FALSE(audio->bank().GetVoice(speaker).syllables.empty()) << speaker;
}

TEST_F(SoundBankTest, AllSevenSongsTogetherAreMixedWithoutClipping) {
    for (const std::string& name : Names("Music")) {
        // Emptied for each song, so that the levels below are those of this song alone.
        out->samples.clear();
        audio->PlayMusic(name, 0.0f);
        // Plays one whole loop, turning its length in sample frames into seconds.
        Run(static_cast<double>(audio->bank().GetSong(name).loopFrames) / kSampleRate);
        EXPECT_LT(Peak(out->samples), 0.5) << name << ": music sits well under the effects";
        // The device keeps two samples per frame, so half the size is the number of frames, the
        // unit Rms takes its range in.
        EXPECT_GT(Rms(out->samples, 0, out->samples.size() / 2), 0.01) << name;
    }
    EXPECT_EQ(audio->mixer().stats().framesLimited, 0);
}

TEST_F(SoundBankTest, ThePenIsLouderAndBrighterTheFasterItMoves) {
    const VoiceHandle pen = audio->Play("PenScratch");
    auto measure = [&](float speed) {
        audio->SetParameter(pen, speed);
        // Plays 0.3 s and throws it away, so the change from the previous speed is not part of the
        // measurement.
        Run(0.3);
        out->samples.clear();
        Run(0.5);
        // Brightness: the energy of the first difference (the highs) against the whole.
        double all = 0.0, highs = 0.0;
        // Starts at 1 because each difference needs the frame before; the index 2 * i picks the
        // first channel of each pair.
        for (std::size_t i = 1; i < out->samples.size() / 2; ++i) {
            const double x = out->samples[2 * i], d = x - out->samples[2 * (i - 1)];
            all += x * x;
            // Dividing this by `all` takes loudness out of the result: samples 1, -1, 1, -1 give
            // differences of 2 and a ratio near 4, while a slowly changing signal gives a ratio
            // near 0, however loud either is.
            highs += d * d;
        }
        // The first value is a sum that is not divided by the sample count, so two results compare
        // only because each run lasts the same 0.5 s. Complete silence gives brightness 0 instead
        // of a division by zero.
        return std::make_pair(std::sqrt(all), all > 0 ? highs / all : 0.0);
    };
    const auto still = measure(0.0f), slow = measure(300.0f), fast = measure(2400.0f);
    EXPECT_LT(still.first, 1e-3) << "a pen that does not move is not heard";
    EXPECT_GT(fast.first, slow.first * 1.5);
    EXPECT_GT(fast.second, slow.second * 1.5);
    audio->Stop(pen, 0.05f);
    Run(0.2);
    EXPECT_FALSE(audio->IsPlaying(pen));
}

TEST_F(SoundBankTest, BabbleSpeaksWordsWithSilenceBetweenThemAndStopsWhenTheLineDoes) {
    const std::string line = "Hello there, you";
    // One entry more than there are letters, as the counts run from 0 to 16; -1 marks a count not
    // reached yet.
    std::vector<int> typedAt(line.size() + 1, -1); // the frame each count of typed letters was reached
    Run(1.0, [&](int f) {
        // Integer division: frame 7 gives 5 letters, frame 8 gives 6. At less than one letter a
        // frame no count is skipped, so every entry read below has been filled.
        const int typed = std::min<int>(static_cast<int>(line.size()), f * 50 / 60); // 50 letters a second
        if (typedAt[static_cast<std::size_t>(typed)] < 0) typedAt[static_cast<std::size_t>(typed)] = f;
        audio->babble().Typed("Mom", line, typed);
    });
    // Sample frames in one 1/60 s frame, which turns the frame numbers in `typedAt` into positions
    // in the mix.
    const std::size_t frame = kSampleRate / 60;
    auto level = [&](double fromFrame, double toFrame) {
        return Rms(out->samples, static_cast<std::size_t>(fromFrame * frame),
                   static_cast<std::size_t>(toFrame * frame));
    };
    // "Hello" while its letters type; the space after it (letter 6) is followed by a gap; "there" sounds.
    EXPECT_GT(level(typedAt[1], typedAt[5]), 0.01);
    const double spaceTyped = typedAt[6];
    // The space is first reached at frame 8, so this window runs from frame 9.5 to 10.8.
    const double gap = level(spaceTyped + 1.5, spaceTyped + 2.8); // 25 to 47 ms after the space
    const double word = level(typedAt[8], typedAt[11]);
    EXPECT_GT(word, 0.01);
    EXPECT_LT(gap, word * 0.1) << "silence between words";
    audio->babble().Stop("Mom");
    out->samples.clear();
    Run(0.3);
    // Leaves out the first tenth of a second, where the last syllable may still be dying away.
    EXPECT_LT(Rms(out->samples, kSampleRate / 10, out->samples.size() / 2), 1e-3) << "stopped with its line";
    EXPECT_FALSE(audio->babble().Speaking("Mom"));
}

TEST_F(SoundBankTest, ASkipToTheEndOfALineSaysNothingMore) {
    const std::string line = "A rather long line that the player skips";
    audio->babble().Typed("Bully", line, 2);
    Run(0.2);
    // Jumps from 2 letters to 40 in one call. Nothing is mixed before the check, so the jump
    // itself has to end the speech.
    audio->babble().Typed("Bully", line, static_cast<int>(line.size()));
    EXPECT_FALSE(audio->babble().Speaking("Bully"));
}

TEST_F(SoundBankTest, EachSpeakerHasTheirOwnPitch) {
    // The babble of one word, its level-weighted zero crossings as a measure of pitch and brightness.
    auto crossings = [&](const char* speaker) {
        out->samples.clear();
        const std::string word = "Lalala lalala";
        // Types one letter a frame up to all 13, then holds the count there for the rest of the 30
        // frames.
        Run(0.5, [&](int f) { audio->babble().Typed(speaker, word, std::min<int>(13, f)); });
        int n = 0;
        for (std::size_t i = 1; i < out->samples.size() / 2; ++i)
            n += (out->samples[2 * i] > 0) != (out->samples[2 * (i - 1)] > 0);
        return n;
    };
    const int bully = crossings("Bully"), doctor = crossings("Doctor"), mom = crossings("Mom"),
              girl = crossings("Girl");
    EXPECT_LT(bully, mom);
    EXPECT_LT(doctor, mom);
    EXPECT_LT(mom, girl);
}

TEST_F(SoundBankTest, MusicCrossfadesFromOneSceneToTheNextAndASongAlreadyPlayingGoesOn) {
    audio->PlayMusic("Scenario_1A", 0.5f);
    Run(2.0);
    EXPECT_EQ(audio->music(), "Scenario_1A");
    EXPECT_EQ(audio->musicPosition(), 2 * kSampleRate);
    audio->PlayMusic("Scenario_1A", 0.5f); // the same scene loaded again: no restart
    Run(0.5);
    EXPECT_EQ(audio->musicPosition(), 2 * kSampleRate + kSampleRate / 2);
    audio->PlayMusic("Scenario_1B", 1.0f);
    // The position belongs to the new song at once, even though the old one is still fading out.
    EXPECT_EQ(audio->musicPosition(), 0);
    out->samples.clear();
    Run(2.0);
    // Checks each full window of 4800 frames on its own, since an average over the whole crossfade
    // would hide a short dropout.
    for (std::size_t at = 0; at + 4800 <= out->samples.size() / 2; at += 4800)
        EXPECT_GT(Rms(out->samples, at, at + 4800), 0.003) << "a gap " << at << " frames into the crossfade";
    audio->StopMusic(0.5f);
    // Slightly longer than the 0.5 s fade, so the fade has ended when the voices are counted.
    Run(0.6);
    EXPECT_EQ(audio->mixer().activeVoices(), 0) << "both songs and all their notes are gone";
    EXPECT_EQ(audio->music(), "");
    EXPECT_EQ(audio->musicPosition(), -1);
}

TEST_F(SoundBankTest, AOneShotAskedToLoopRepeatsUntilStopped) {
    PlayOptions looping;
    looping.loop = true;
    const VoiceHandle sparkle = audio->Play("Sparkle", looping);
    const double length = audio->bank().GetSound("Sparkle").clip.seconds();
    // Two and a half lengths in, a sound that did not loop would have ended long ago.
    Run(2.5 * length);
    EXPECT_TRUE(audio->IsPlaying(sparkle));
    out->samples.clear();
    Run(length);
    EXPECT_GT(Peak(out->samples), 0.1) << "heard again on its third time round";
    audio->Stop(sparkle, 0.05f);
    Run(0.1);
    EXPECT_FALSE(audio->IsPlaying(sparkle));
    const VoiceHandle once = audio->Play("Sparkle");
    // The extra 0.1 s covers the rounding of Run to whole frames.
    Run(length + 0.1);
    EXPECT_FALSE(audio->IsPlaying(once));
}

TEST_F(SoundBankTest, ASongPreparedAheadIsMadeANoteAFrameAndIsTheSameSong) {
    audio->PrepareMusic("Scenario_1D");
    audio->PrepareSound("Cheers");
    // Preparing only queues the work; nothing has been mixed yet, so this is the full queue.
    const std::size_t queued = audio->bank().pending();
    EXPECT_GT(queued, 10u) << "one item per instrument note the song needs, and the sound";
    for (std::size_t left = queued; left > 0; --left) {
        EXPECT_EQ(audio->bank().pending(), left);
        // Exactly one mix frame, which must take exactly one item off the queue.
        Run(1.0 / 60.0);
    }
    EXPECT_EQ(audio->bank().pending(), 0u);
    const Song& prepared = audio->bank().GetSong("Scenario_1D");
    // A bank of its own, with nothing prepared, makes the whole song inside GetSong and so gives
    // an independent result to compare with.
    SoundBank fresh;
    const Song& direct = fresh.GetSong("Scenario_1D");
    // Must stop the test on a mismatch, because the loop indexes both lists by the size of
    // `direct`.
    ASSERT_EQ(prepared.notes.size(), direct.notes.size());
    for (std::size_t i = 0; i < direct.notes.size(); ++i) {
        EXPECT_EQ(prepared.notes[i].at, direct.notes[i].at);
        EXPECT_EQ(prepared.notes[i].clip->samples, direct.notes[i].clip->samples) << "note " << i;
    }
    EXPECT_THROW(audio->PrepareMusic("NoSuchSong"), engine::ContentError) << "the recipe is read at once";
}

TEST_F(SoundBankTest, ANameWithoutARecipeIsAContentErrorNamingTheFileAndABadNameAUsageError) {
    // Caught by hand instead of with EXPECT_THROW because the message is checked too.
    try {
        audio->Play("NoSuchSound");
        FAIL() << "played a sound that does not exist";
    } catch (const engine::ContentError& e) {
        EXPECT_NE(std::string(e.what()).find(
                      "Audio/Sounds/NoSuchSound.json: there is no sound named 'NoSuchSound'"),
                  std::string::npos)
            << e.what();
    }
    EXPECT_THROW(audio->PlayMusic("../Scenes/Loading"), engine::UsageError);
    // Asking whether such a name exists answers false, where playing one throws.
    EXPECT_FALSE(audio->bank().HasSound("../x"));
    EXPECT_TRUE(audio->bank().HasSong("Scenario_1G"));
}

} // namespace
