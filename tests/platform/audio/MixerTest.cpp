// The mixer: levels, buses, fades, pause, songs, the voice pool and the limiter, checked sample by sample.
#include <atomic>
#include <cstdlib>
#include <new>

#include <gtest/gtest.h>

#include "platform/audio/Mixer.h"
#include "support/AudioTestSupport.h"

// Counts allocations while `g_counting` is set, to show that a frame of the mix makes none.
namespace {
// Plays constant and sine clips through freshly built mixers and compares the frames that come out
// with levels worked out by hand. Output is interleaved stereo: out[2 * i] is the left side of
// frame i and out[2 * i + 1] the right, so hard-panned voices can be measured apart in one render.
// Time is counted in rendered frames at 48000 a second, which lets a test name the exact frame
// where a note starts or a fade ends. The replaced operator new and delete serve the whole program
// but count only while the last test holds the flag up.
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};
} // namespace
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
// Replacing the global form catches allocations made inside the mixer too, not just those written
// in this test.
void* operator new(std::size_t size) {
    // Relaxed order is enough: the flag and the count guard no other data.
    if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would read as a failure here, so an empty request asks for
    // one byte.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Forwards to the single form, which does the counting, so an array is counted once.
void* operator new[](std::size_t size) {
    return operator new(size);
}
// Every form that frees with operator delete allocates here too (a sanitizer checks the pairs).
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
// Memory from the forms above comes from malloc, so each replaced delete must hand it to free; the
// sized forms have no use for the size.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

namespace {

using namespace engine::audio;
using namespace audio_test;

// Renders the next stretch of the mix: a second call goes on where the first one ended. It
// allocates its buffer, so the allocation test renders into one of its own instead.
std::vector<float> Render(Mixer& m, int frames) {
    std::vector<float> out(2 * static_cast<std::size_t>(frames));
    m.Render(out.data(), frames);
    return out;
}

TEST(Mixer, AClipPlaysAtItsGainFromTheFrameItWasAskedForOnBothSidesOfTheCentre) {
    Mixer m;
    const AudioClip clip = Constant(0.5f, 1000);
    PlayParams p;
    p.gain = 0.5f;
    p.delayFrames = 100;
    ASSERT_TRUE(m.Play(clip, p));
    // 100 frames of delay, 1000 of clip and 100 beyond its end.
    const std::vector<float> out = Render(m, 1200);
    EXPECT_EQ(out[2 * 99], 0.0f);
    // 0.5 in the clip times a gain of 0.5. Frame 100 is the first that sounds and 1099 the last.
    EXPECT_NEAR(out[2 * 100], 0.25f, 1e-4f);
    EXPECT_NEAR(out[2 * 100 + 1], 0.25f, 1e-4f);
    EXPECT_NEAR(out[2 * 1099], 0.25f, 1e-4f);
    EXPECT_EQ(out[2 * 1100], 0.0f) << "a one-shot ends with its clip";
    EXPECT_EQ(m.activeVoices(), 0);
}

TEST(Mixer, PanTurnsTheFarSideDown) {
    Mixer m;
    const AudioClip clip = Constant(0.5f, 200);
    PlayParams p;
    p.pan = -0.5f;
    m.Play(clip, p);
    const std::vector<float> out = Render(m, 100);
    // The near side keeps its full 0.5; the far side gets 0.5 * (1 - 0.5) = 0.25.
    EXPECT_NEAR(out[2 * 50], 0.5f, 1e-4f);
    EXPECT_NEAR(out[2 * 50 + 1], 0.25f, 1e-4f);
}

TEST(Mixer, EachBusHasItsOwnVolumeAndAChangeIsARampNotAStep) {
    for (Bus bus : {Bus::Effects, Bus::Voices, Bus::Music}) {
        Mixer m;
        const AudioClip clip = Constant(0.2f, kSampleRate, true);
        PlayParams mine, other;
        mine.bus = bus;
        mine.loop = other.loop = true;
        // With the two voices panned hard apart, the left samples show only the bus being turned
        // down and the right only the one that must not change.
        mine.pan = -1.0f; // left: this bus
        other.pan = 1.0f; // right: another bus
        other.bus = bus == Bus::Music ? Bus::Effects : Bus::Music;
        m.Play(clip, mine);
        m.Play(clip, other);
        m.SetBusVolume(bus, 0.0f, 0.1f); // 4800 frames
        const std::vector<float> out = Render(m, 6000);
        float previous = out[0];
        for (int i = 1; i < 4800; ++i) {
            ASSERT_LE(out[2 * i], previous + 1e-6f) << BusName(bus) << " frame " << i;
            // An even ramp falls 0.2 / 4800, about 0.00004, a frame. A gain that moved only once
            // every 64 frames would jump by about 0.0027 and fail here.
            ASSERT_LT(previous - out[2 * i], 0.001f) << BusName(bus) << ": a step at frame " << i;
            previous = out[2 * i];
        }
        EXPECT_EQ(out[2 * 4900], 0.0f) << BusName(bus);
        EXPECT_NEAR(out[2 * 4900 + 1], 0.2f, 1e-4f) << "the other bus is untouched";
        EXPECT_EQ(m.BusVolume(bus), 0.0f);
    }
}

TEST(Mixer, AStopWithAFadeEndsTheVoiceWhenItIsSilentAndItsHandleThenRefersToNothing) {
    Mixer m;
    const AudioClip clip = Constant(0.5f, kSampleRate, true);
    PlayParams p;
    p.loop = true;
    const VoiceHandle h = m.Play(clip, p);
    Render(m, 640);
    m.Stop(h, 0.05f); // 2400 frames
    // One kStep more than the fade, so that by the last frame the voice must be both silent and
    // released.
    const std::vector<float> out = Render(m, 2400 + Mixer::kStep);
    EXPECT_GT(out[2 * 100], 0.4f);
    // Halfway through, an even fade would stand at 0.25.
    EXPECT_LT(out[2 * 1200], 0.3f);
    EXPECT_EQ(out[2 * (2400 + Mixer::kStep - 1)], 0.0f);
    EXPECT_FALSE(m.IsPlaying(h));
    // The slot goes to the next play; the old handle still refers to nothing.
    const VoiceHandle next = m.Play(clip, p);
    EXPECT_TRUE(m.IsPlaying(next));
    EXPECT_FALSE(m.IsPlaying(h));
    // If a handle named only its slot, this would silence the new voice that has taken it.
    m.SetGain(h, 0.0f);
    EXPECT_NEAR(Render(m, 64)[2 * 10], 0.5f, 1e-4f) << "a stale handle changes nothing";
}

TEST(Mixer, PauseHoldsEverythingWhereItWasAndResumeGoesOnFromThere) {
    // 24000 frames, longer than the 11200 rendered, so the tone is still sounding when the
    // comparison ends.
    const AudioClip tone = Sine(330.0f, 0.3f, kSampleRate / 2);
    Song song;
    // The pause comes at frame 3200, before the second note at 4000 and the loop's seam at 9600,
    // so both must still fall on their frames after the resume.
    song.loopFrames = 9600;
    const AudioClip click = Constant(0.2f, 300);
    song.notes = {{0, &click, 1.0f}, {4000, &click, 1.0f}};
    auto start = [&](Mixer& m) {
        PlayParams p;
        // The reverb's tail is state that the pause has to hold as well.
        p.reverb = 0.5f;
        m.Play(tone, p);
        m.PlaySong(song);
    };
    Mixer straight, paused;
    start(straight);
    start(paused);
    const std::vector<float> whole = Render(straight, 3200 + 8000);
    std::vector<float> before = Render(paused, 3200);
    // No fade here: faded samples would differ from the unbroken run, and the comparison below is
    // exact.
    paused.Pause(0.0f);
    const std::vector<float> held = Render(paused, 5000);
    EXPECT_EQ(Peak(held), 0.0f) << "nothing is heard while paused";
    paused.Resume(0.0f);
    const std::vector<float> after = Render(paused, 8000);
    // The 5000 held frames are left out; what was heard before and after the pause must join into
    // the unbroken run.
    before.insert(before.end(), after.begin(), after.end());
    ASSERT_EQ(before.size(), whole.size());
    for (std::size_t i = 0; i < whole.size(); ++i)
        ASSERT_EQ(before[i], whole[i])
            << "sample " << i << ": the voice, the song and the room go on where they were";
}

TEST(Mixer, APauseFadesOutAndOnlyTheSoundsMadeForItGoOn) {
    Mixer m;
    const AudioClip clip = Constant(0.3f, kSampleRate, true);
    PlayParams world, menu;
    world.loop = menu.loop = true;
    world.pan = -1.0f;
    menu.pan = 1.0f;
    menu.playsWhilePaused = true;
    m.Play(clip, world);
    m.Play(clip, menu);
    // 2400 frames of fade: frame 1500 lies inside it and frame 4000 well past it.
    m.Pause(0.05f);
    const std::vector<float> out = Render(m, 4800);
    EXPECT_GT(out[2 * 10], 0.25f);
    EXPECT_LT(out[2 * 1500], 0.25f) << "a fade, not a cut";
    EXPECT_EQ(out[2 * 4000], 0.0f);
    EXPECT_NEAR(out[2 * 4000 + 1], 0.3f, 1e-4f) << "the pause menu's own sound";
    EXPECT_TRUE(m.paused());
}

TEST(Mixer, ASongStartsEachNoteOnItsFrameAndLoopsWithoutASeam) {
    Mixer m;
    const AudioClip click = Constant(0.25f, 10);
    Song song;
    song.loopFrames = 1000;
    // The last click fills frames 990 to 999 and the next pass begins at 1000, so the two touch
    // without a gap.
    song.notes = {{0, &click, 1.0f}, {333, &click, 1.0f}, {990, &click, 1.0f}};
    m.PlaySong(song);
    const std::vector<float> out = Render(m, 2500);
    std::vector<std::int64_t> starts;
    // A start is a frame above 0.1 whose predecessor was below it. The notes at 1000 and 2000
    // follow straight on from a click, so they show no rise and are not in the list.
    for (std::size_t i = 0; i < out.size() / 2; ++i)
        if (out[2 * i] > 0.1f && (i == 0 || out[2 * (i - 1)] < 0.1f))
            starts.push_back(static_cast<std::int64_t>(i));
    // 990's click runs over the seam into the next pass's first one.
    EXPECT_EQ(starts, (std::vector<std::int64_t>{0, 333, 990, 1333, 1990, 2333}));
    for (int i = 995; i < 1010; ++i)
        EXPECT_NEAR(out[2 * i], 0.25f, 1e-4f) << "frame " << i << ": the loop's seam is not heard";
}

TEST(Mixer, AHeldSongNoteIsLetGoAfterItsHoldAndFadesOverItsRelease) {
    Mixer m;
    // The hold of 3000 frames is longer than this clip's 2000, so the note can only last by
    // repeating.
    const AudioClip sustain = Constant(0.4f, 2000, true);
    Song song;
    song.loopFrames = 48000;
    SongNote note{0, &sustain, 1.0f};
    note.hold = 3000;
    note.release = 480;
    song.notes = {note};
    m.PlaySong(song);
    const std::vector<float> out = Render(m, 4000);
    EXPECT_NEAR(out[2 * 2500], 0.4f, 1e-4f) << "its span repeats while held, past the clip's end";
    EXPECT_NEAR(out[2 * 2999], 0.4f, 1e-4f);
    // 300 frames into a release of 480, an even fade would be at 0.4 * 180 / 480 = 0.15.
    EXPECT_LT(out[2 * 3300], 0.3f) << "let go";
    EXPECT_EQ(out[2 * (3000 + 480 + 2 * Mixer::kStep)], 0.0f);
}

TEST(Mixer, StoppingASongFadesItAndAllItsNotesAway) {
    Mixer m;
    // Longer than the song's 4800-frame loop, so the note would ring on by itself if stopping the
    // song did not reach it.
    const AudioClip ring = Constant(0.4f, 20000);
    Song song;
    song.loopFrames = 4800;
    song.notes = {{0, &ring, 1.0f}};
    const SongHandle h = m.PlaySong(song);
    Render(m, 2000);
    EXPECT_EQ(m.SongPosition(h), 2000);
    // 960 frames, well inside the 2000 rendered next.
    m.StopSong(h, 0.02f);
    const std::vector<float> out = Render(m, 2000);
    EXPECT_EQ(out[2 * 1999], 0.0f);
    EXPECT_FALSE(m.IsPlaying(h));
    EXPECT_EQ(m.activeVoices(), 0);
}

TEST(Mixer, ALowPassTakesTheHighsOutAndFollowsItsCutoff) {
    auto highs = [](float cutoff) {
        Mixer m;
        const AudioClip hiss = Sine(9000.0f, 0.5f, 4800);
        PlayParams p;
        p.lowpass = cutoff;
        m.Play(hiss, p);
        // The first 1000 frames are left out so that the filter's start does not colour the level.
        return Rms(Render(m, 4800), 1000, 4800);
    };
    // A cutoff of 0 means no filter, which gives the level the other two are held against.
    const double open = highs(0.0f), bright = highs(12000.0f), dark = highs(1000.0f);
    // A sine's RMS is its peak divided by the square root of two, here about 0.354.
    EXPECT_NEAR(open, 0.5 / std::sqrt(2.0), 0.01);
    EXPECT_GT(bright, open * 0.7);
    // A one-pole filter would leave about 1/9 of a tone at nine times its cutoff and fail; two
    // poles leave about 1/81, or 0.012.
    EXPECT_LT(dark, open * 0.02) << "9 kHz through a 1 kHz low-pass";
}

TEST(Mixer, AFullPoolGivesUpItsOldestOneShotButNeverALoopToAnEqual) {
    Mixer m;
    // The clip can loop, but a voice loops only if its PlayParams ask for it, so the same clip
    // serves as one-shot and as loop.
    const AudioClip clip = Constant(0.01f, kSampleRate, true);
    PlayParams shot, loop;
    loop.loop = true;
    std::vector<VoiceHandle> shots;
    for (int i = 0; i < Mixer::kVoices; ++i)
        shots.push_back(m.Play(clip, shot));
    // Nothing has been rendered, so no shot has ended and the pool is full: this play has to take
    // a voice.
    const VoiceHandle newer = m.Play(clip, shot);
    EXPECT_TRUE(m.IsPlaying(newer));
    EXPECT_FALSE(m.IsPlaying(shots.front())) << "the oldest gave way";
    EXPECT_TRUE(m.IsPlaying(shots[1]));
    EXPECT_EQ(m.stats().voicesTaken, 1);

    Mixer loops;
    for (int i = 0; i < Mixer::kVoices; ++i)
        ASSERT_TRUE(loops.Play(clip, loop));
    EXPECT_FALSE(loops.Play(clip, shot)) << "no loop gives way to a one-shot of its rank";
    PlayParams urgent;
    urgent.priority = 1;
    EXPECT_TRUE(loops.Play(clip, urgent));
    // Only the one-shot was refused; the urgent play took a loop's voice.
    EXPECT_EQ(loops.stats().playsRefused, 1);
}

TEST(Mixer, TheLimiterKeepsEverySampleUnderTheCeiling) {
    Mixer m;
    const AudioClip loud = Sine(200.0f, 1.0f, 9600);
    PlayParams p;
    p.gain = 4.0f;
    // Eight equal sines start together, so their peaks add up to 8 * 4 = 32 before the limiter.
    for (int i = 0; i < 8; ++i)
        m.Play(loud, p);
    const std::vector<float> out = Render(m, 9600);
    EXPECT_LE(Peak(out), Mixer::kCeiling + 1e-6f);
    EXPECT_GT(m.stats().framesLimited, 0);
    EXPECT_GT(Rms(out, 0, 9600), 0.3) << "turned down, not silenced";
}

TEST(Mixer, AFrameOfTheMixAllocatesNothing) {
    Mixer m;
    const AudioClip tone = Sine(440.0f, 0.1f, kSampleRate, true);
    const AudioClip shot = Sine(660.0f, 0.1f, 2000);
    Song song;
    song.loopFrames = 9000;
    for (int i = 0; i < 12; ++i)
        song.notes.push_back({i * 700, &shot, 0.5f, 1.0f, 0.0f, 0.3f, 600, 200});
    PlayParams loop;
    loop.loop = true;
    loop.lowpass = 3000.0f;
    loop.reverb = 0.3f;
    // Made before the counting begins, as are the song, the clips and the list of handles.
    std::vector<float> out(2 * 800);
    m.PlaySong(song, 0.5f);
    std::vector<VoiceHandle> voices;
    for (int i = 0; i < 8; ++i)
        voices.push_back(m.Play(tone, loop));
    g_allocations = 0;
    g_counting = true;
    // 600 renders of 800 frames are ten seconds, enough for the 9000-frame song to pass its seam
    // many times.
    for (int frame = 0; frame < 600; ++frame) {
        // A shot lasts 2000 frames, two and a half renders, so shots overlap and voices are taken
        // and released throughout.
        m.Play(shot, PlayParams{});
        m.SetLowpass(voices[static_cast<std::size_t>(frame % 8)], 500.0f + frame * 10.0f, 0.05f);
        m.SetGain(voices[static_cast<std::size_t>((frame + 3) % 8)], 0.5f, 0.02f);
        // The mix stays paused for about a hundred renders while plays and changes keep coming, so
        // that path is counted too.
        if (frame == 300) m.Pause(0.05f);
        if (frame == 400) m.Resume(0.05f);
        m.Render(out.data(), 800);
    }
    // Cleared before the checks, because the test framework may allocate for itself.
    g_counting = false;
    EXPECT_EQ(g_allocations.load(), 0);
    // More than the eight loops are sounding, so the zero was not measured on an idle mixer.
    EXPECT_GT(m.activeVoices(), 8);
}

} // namespace
