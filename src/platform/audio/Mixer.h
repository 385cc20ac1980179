#pragma once
// Mixer: the game's one mix. A fixed pool of voices (each a clip playing at a gain, pitch, pan, with an
// optional low-pass filter and a send to a shared room reverb), three buses with their own volume,
// songs played by a sample-exact sequencer, fades of everything, a pause of the whole mix, and a
// limiter in front of the output so the mix never clips.
//
// Render() writes the next frames of the mix; the audio system calls it from the frame step with the
// frame's share of game time, so what is heard is a function of what the game did, frame by frame.
// Nothing here allocates after construction: voices, songs and the room's delay lines are fixed pools,
// and a play beyond the pool takes the voice that matters least (lowest priority, then oldest) or, when
// every voice is a loop that outranks it, is refused.
// Changes of gain, pitch, filter, pan and volume are ramped over 64-frame steps, so they never click.
// Main thread only.
#include <array>
#include <climits>
#include <cstdint>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioFormat.h"
#include "platform/audio/Song.h"

namespace engine::audio {

// A playing voice or song; empty (false) when a play was refused. A handle whose voice has ended
// refers to nothing: calls with it do nothing and IsPlaying is false.
struct VoiceHandle {
    std::uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const VoiceHandle&) const = default;
};
struct SongHandle {
    std::uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const SongHandle&) const = default;
};

struct PlayParams {
    Bus bus = Bus::Effects;
    float gain = 1.0f;             // linear, 0..4
    float pitch = 1.0f;            // playback rate, 1/8..8
    float pan = 0.0f;              // -1 left .. 1 right
    float reverb = 0.0f;           // send to the room, 0..1
    float lowpass = 0.0f;          // cutoff in Hz; 0 or above 20 kHz: no filter
    float fadeIn = 0.0f;           // seconds
    bool loop = false;             // repeats the clip's loop span until stopped
    bool playsWhilePaused = false; // the pause menu's own sounds
    int priority = 0;              // a voice of higher priority is never taken for one of lower
    int delayFrames = 0;           // starts this many frames into the next Render
};

class Mixer {
public:
    static constexpr int kVoices = 64;
    static constexpr int kSongs = 4;
    static constexpr int kStep = 64; // frames per ramp step

    Mixer();

    VoiceHandle Play(const AudioClip& clip, const PlayParams& params = {});
    // Ends the voice, at once or after a fade of `fadeSeconds`.
    void Stop(VoiceHandle voice, float fadeSeconds = 0.0f);
    bool IsPlaying(VoiceHandle voice) const;
    void SetGain(VoiceHandle voice, float gain, float seconds = 0.0f);
    void SetPitch(VoiceHandle voice, float pitch, float seconds = 0.0f);
    // 0 (or above 20 kHz) opens the filter; a voice played without one gets it from here on.
    void SetLowpass(VoiceHandle voice, float hz, float seconds = 0.0f);
    void SetPan(VoiceHandle voice, float pan);

    SongHandle PlaySong(const Song& song, float fadeInSeconds = 0.0f, float gain = 1.0f);
    void StopSong(SongHandle song, float fadeSeconds = 0.0f);
    bool IsPlaying(SongHandle song) const;
    // Frames into the loop, for tests and tools; -1 for a song that is not playing.
    std::int64_t SongPosition(SongHandle song) const;

    // 0..1 (up to 4 for a boost), ramped over `seconds`.
    void SetBusVolume(Bus bus, float volume, float seconds = 0.0f);
    float BusVolume(Bus bus) const; // the value it is heading for
    void StopAll(float fadeSeconds = 0.0f);

    // Fades the mix out over `fadeSeconds`, then holds every voice, song and the room where they are;
    // voices played with playsWhilePaused go on. Resume fades back in from exactly there.
    void Pause(float fadeSeconds = 0.05f);
    void Resume(float fadeSeconds = 0.05f);
    bool paused() const { return paused_; }

    // The next `frames` frames of the mix, interleaved stereo, into `out` (overwritten).
    void Render(float* out, int frames);

    struct Stats {
        std::int64_t framesRendered = 0;
        std::int64_t framesLimited = 0; // frames the limiter turned down
        int voicesTaken = 0;            // voices ended early for a newer play
        int playsRefused = 0;
        float peak = 0.0f; // highest sample written
    };
    const Stats& stats() const { return stats_; }
    int activeVoices() const;
    // The limiter's ceiling: no sample leaves the mixer above it.
    static constexpr float kCeiling = 0.944f; // -0.5 dBFS

private:
    struct Ramp {
        float value = 1.0f, target = 1.0f, step = 0.0f;
        int remaining = 0;
        void Set(float v) { value = target = v, step = 0.0f, remaining = 0; }
        void To(float t, int frames);
        void Advance(int frames);
    };
    static constexpr std::int64_t kNoRelease = INT64_MIN;
    struct Voice {
        const AudioClip* clip = nullptr;
        std::uint32_t generation = 1;
        bool active = false;
        Bus bus = Bus::Effects;
        int song = -1;
        double pos = 0.0;
        Ramp gain, fade, rate, cutoff;
        float panL = 1.0f, panR = 1.0f, send = 0.0f;
        bool loop = false, stopWhenSilent = false, whilePaused = false, filtered = false;
        int priority = 0;
        std::uint64_t serial = 0;
        int delay = 0;
        std::int64_t releaseIn = kNoRelease, releaseFrames = 0; // frames until a held note is let go
        float ic1[2] = {0, 0}, ic2[2] = {0, 0};                 // the low-pass filter's state per channel
    };
    struct SongSlot {
        const Song* song = nullptr;
        std::uint32_t generation = 1;
        bool active = false, stopping = false;
        Ramp gain;
        std::int64_t pos = 0;
        std::size_t next = 0; // the next note to start
    };
    // Schroeder-style room: parallel damped combs into series all-passes, per channel.
    class Room {
    public:
        Room();
        void Process(const float* in, float* out, int frames); // mono in, adds stereo out
    private:
        struct Line {
            int offset, length, at = 0;
        };
        std::vector<float> memory_;
        std::array<Line, 12> combs_; // 6 per channel
        std::array<float, 12> damped_{};
        std::array<Line, 6> allpasses_; // 3 per channel
    };

    Voice* Find(VoiceHandle h);
    const Voice* Find(VoiceHandle h) const;
    SongSlot* Find(SongHandle h);
    const SongSlot* Find(SongHandle h) const;
    Voice* TakeVoice(int priority);
    void Free(Voice& v);
    void Sequence(int slot, int frames);
    void MixVoice(Voice& v, float* out, float* send, int frames, float pause0, float pause1);
    void StopSongVoices(int slot);

    std::array<Voice, kVoices> voices_;
    std::array<SongSlot, kSongs> songs_;
    std::array<Ramp, kBusCount> bus_;
    std::array<float, kBusCount> busStart_{};
    std::array<float, kSongs> songStart_{};
    Ramp pause_;
    bool paused_ = false;
    bool frozen_ = false; // paused and faded out: nothing pausable advances
    std::uint64_t serial_ = 0;
    float limiterEnv_ = 0.0f;
    Room room_;
    bool sent_ = false;            // a voice sent something to the room in this step
    std::int64_t quietFrames_ = 0; // since the last
    static constexpr std::int64_t kRoomTail = 3 * kSampleRate; // by then its echoes are 120 dB down
    std::array<float, kStep> sendBuffer_{};
    Stats stats_;
};

} // namespace engine::audio
