#pragma once
// AudioSystem: the runtime's sound service - the one mixer, the sound bank, the babble of the
// characters, the music of the scene, and the device the mix goes to. InstallAudio gives a runtime one
// and adds its frame step, which renders the frame's share of game time (the frame's dt) into the device
// after everything else of the frame has run; so a sound asked for in frame N starts at the first sample
// of frame N's share, and `game --audio-out` writes the same mix on every run.
//
// How game code uses it (AudioSystem::Current() is null where no audio is installed, as in most tests):
//   audio->Play("Chime");                                  a sound by recipe name (content/Audio/Sounds)
//   auto pen = audio->Play("PenScratch");                  a loop that follows a parameter...
//   audio->SetParameter(pen, fingerSpeed);                 ...every frame (the recipe maps it)
//   audio->Stop(pen, 0.1f);
//   audio->SetVolume(Bus::Music, 0.5f);                    effects / voices / music, 0..1
//   audio->Pause(); audio->Resume();                       the whole mix, picked up where it stopped
//   audio->PrepareMusic("Scenario_1B");                    made over the frames while this scene plays...
//   audio->PlayMusic("Scenario_1B", 1.5f);                 ...and crossfaded from the song playing
//   audio->babble().Typed(speaker, line, typedUnits);      every frame while a line types
// Main thread only, like the rest of the frame.
#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/Babble.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/SoundBank.h"

namespace engine {

class Runtime;

namespace audio {

struct PlayOptions {
    float gain = 1.0f;
    float pitch = 1.0f;
    float pan = 0.0f;
    float fadeIn = 0.0f;
    std::optional<Bus> bus; // the recipe's bus unless given
    // Repeats the sound until stopped; unset: as its recipe says. A one-shot repeats whole (its recipe's
    // tail ends in silence, so the repeat has no seam): an effect trigger's looping confetti, say.
    std::optional<bool> loop;
    bool playsWhilePaused = false; // for the pause menu's own taps
    // A following sound's parameter to start from; unset starts at the bottom of its range.
    float parameter = std::numeric_limits<float>::quiet_NaN();
};

class AudioSystem {
public:
    explicit AudioSystem(std::unique_ptr<AudioDevice> device, std::string folder = "Audio");
    ~AudioSystem(); // finishes the device; an error then is logged (call Finish to have it thrown)
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The current runtime's, or null.
    static AudioSystem* Current();

    // A sound of the bank, with its recipe's bus, loop and room; its first play makes it (Preload first
    // where that matters). A name without a recipe is a ContentError.
    VoiceHandle Play(std::string_view sound, const PlayOptions& options = {});
    void Stop(VoiceHandle voice, float fadeSeconds = 0.05f);
    bool IsPlaying(VoiceHandle voice) const { return mixer_.IsPlaying(voice); }
    // Moves a following sound (one whose recipe has "follow") to `value`: its gain, cutoff and pitch
    // glide there over the recipe's smoothing time. Nothing for other voices.
    void SetParameter(VoiceHandle voice, float value);

    void SetVolume(Bus bus, float volume, float seconds = 0.1f) { mixer_.SetBusVolume(bus, volume, seconds); }
    float Volume(Bus bus) const { return mixer_.BusVolume(bus); }

    void Pause(float fadeSeconds = 0.08f) { mixer_.Pause(fadeSeconds); }
    void Resume(float fadeSeconds = 0.08f) { mixer_.Resume(fadeSeconds); }
    bool paused() const { return mixer_.paused(); }

    // The song of that name (content/Audio/Music), faded in over `fadeSeconds` while the one playing
    // fades out over the same time; the song already playing goes on undisturbed.
    void PlayMusic(std::string_view song, float fadeSeconds = 1.5f);
    void StopMusic(float fadeSeconds = 1.5f);
    const std::string& music() const { return musicName_; }
    // Frames into the playing song's loop; -1 when no song plays.
    std::int64_t musicPosition() const { return mixer_.SongPosition(music_); }

    // Gets a song or a sound ready a little at a time, one sound or instrument note each frame step, so
    // that the next scene's song (say) is made while this scene plays instead of in the frame that asks for
    // it. PlayMusic and Play make what is still missing at once.
    void PrepareMusic(std::string_view song) { bank_.PrepareSong(song); }
    void PrepareSound(std::string_view sound) { bank_.PrepareSound(sound); }

    Babble& babble() { return babble_; }

    // The frame step: renders `seconds` more of the mix into the device (whole samples; the fraction
    // carries over, so the mix never drifts from game time).
    void Advance(double seconds);
    // Completes the device (a WAV file's header); throws what the device reports.
    void Finish();

    double seconds() const { return static_cast<double>(rendered_) / kSampleRate; }
    Mixer& mixer() { return mixer_; }
    const Mixer& mixer() const { return mixer_; }
    SoundBank& bank() { return bank_; }
    AudioDevice& device() { return *device_; }

private:
    struct Follower {
        VoiceHandle voice;
        const SoundBank::Sound* sound = nullptr;
        float gain = 1.0f, pitch = 1.0f;
    };

    Mixer mixer_;
    SoundBank bank_;
    Babble babble_;
    std::unique_ptr<AudioDevice> device_;
    std::array<Follower, 16> followers_{};
    std::string musicName_;
    SongHandle music_;
    double time_ = 0.0;
    std::int64_t rendered_ = 0;
    static constexpr int kChunk = 1024;
    std::array<float, 2 * kChunk> scratch_{};
};

// Gives the runtime its audio system with `device` and adds the frame step; a second install is a
// UsageError.
AudioSystem& InstallAudio(Runtime& rt, std::unique_ptr<AudioDevice> device, std::string folder = "Audio");

} // namespace audio
} // namespace engine
