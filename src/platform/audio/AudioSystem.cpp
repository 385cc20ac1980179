#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

namespace engine::audio {

AudioSystem::AudioSystem(std::unique_ptr<AudioDevice> device, std::string folder)
    : bank_(std::move(folder)), babble_(mixer_, bank_), device_(std::move(device)) {
    if (!device_) device_ = std::make_unique<SilentDevice>();
}

AudioSystem::~AudioSystem() {
    try {
        device_->Finish();
    } catch (const std::exception& e) {
        Log::Write(e.what());
    }
}

AudioSystem* AudioSystem::Current() {
    return Runtime::FindInCurrent<AudioSystem>();
}

VoiceHandle AudioSystem::Play(std::string_view name, const PlayOptions& o) {
    const SoundBank::Sound& sound = bank_.GetSound(name);
    PlayParams p;
    p.bus = o.bus.value_or(sound.bus);
    p.gain = o.gain;
    p.pitch = o.pitch;
    p.pan = o.pan;
    p.fadeIn = o.fadeIn;
    p.reverb = sound.reverb;
    p.loop = o.loop.value_or(sound.clip.loops);
    p.playsWhilePaused = o.playsWhilePaused;
    const Follow& f = sound.follow;
    float u = 0.0f;
    if (f.present) {
        if (std::isfinite(o.parameter)) u = std::clamp((o.parameter - f.min) / (f.max - f.min), 0.0f, 1.0f);
        p.gain *= f.gain.At(u, 1.0f);
        p.pitch *= f.pitch.At(u, 1.0f);
        p.lowpass = f.lowpass.At(u, 0.0f);
    }
    const VoiceHandle h = mixer_.Play(sound.clip, p);
    if (h && f.present) {
        // The slot of a voice that has ended, else the oldest.
        Follower* slot = &followers_[0];
        for (Follower& fl : followers_) {
            if (!mixer_.IsPlaying(fl.voice)) {
                slot = &fl;
                break;
            }
        }
        *slot = Follower{h, &sound, o.gain, o.pitch};
    }
    return h;
}

void AudioSystem::Stop(VoiceHandle voice, float fadeSeconds) {
    mixer_.Stop(voice, fadeSeconds);
}

void AudioSystem::SetParameter(VoiceHandle voice, float value) {
    if (!voice || !std::isfinite(value)) return;
    for (const Follower& fl : followers_) {
        if (!(fl.voice == voice)) continue;
        const Follow& f = fl.sound->follow;
        const float u = std::clamp((value - f.min) / (f.max - f.min), 0.0f, 1.0f);
        if (!f.gain.empty()) mixer_.SetGain(voice, fl.gain * f.gain.At(u, 1.0f), f.smooth);
        if (!f.pitch.empty()) mixer_.SetPitch(voice, fl.pitch * f.pitch.At(u, 1.0f), f.smooth);
        if (!f.lowpass.empty()) mixer_.SetLowpass(voice, f.lowpass.At(u, 20000.0f), f.smooth);
        return;
    }
}

void AudioSystem::PlayMusic(std::string_view song, float fadeSeconds) {
    if (song.empty()) {
        StopMusic(fadeSeconds);
        return;
    }
    if (song == musicName_ && mixer_.IsPlaying(music_)) return;
    const Song& next = bank_.GetSong(song);
    mixer_.StopSong(music_, fadeSeconds);
    music_ = mixer_.PlaySong(next, fadeSeconds);
    musicName_.assign(song);
}

void AudioSystem::StopMusic(float fadeSeconds) {
    mixer_.StopSong(music_, fadeSeconds);
    music_ = {};
    musicName_.clear();
}

void AudioSystem::Advance(double seconds) {
    bank_.MakeNext(); // one prepared sound or note a frame, whatever the frame's length
    if (!(seconds > 0.0) || !std::isfinite(seconds)) return;
    time_ += seconds;
    std::int64_t frames = std::llround(time_ * kSampleRate) - rendered_;
    while (frames > 0) {
        const int n = static_cast<int>(std::min<std::int64_t>(frames, kChunk));
        mixer_.Render(scratch_.data(), n);
        device_->Write(scratch_.data(), n);
        rendered_ += n;
        frames -= n;
    }
}

void AudioSystem::Finish() {
    device_->Finish();
}

AudioSystem& InstallAudio(Runtime& rt, std::unique_ptr<AudioDevice> device, std::string folder) {
    AudioSystem& audio = rt.Install(std::make_unique<AudioSystem>(std::move(device), std::move(folder)));
    // After the frame's updates, routines, tweens, animators and destruction: what they asked for is heard
    // from this frame's share on.
    // A paused runtime holds its mix where it is too (faded out, picked up where it stopped); the step
    // still advances by the frame's real dt, so what plays while paused (a pause menu's taps) is heard.
    rt.AddFrameStep(FramePhase::Render, [&audio, &rt, held = false](float dt) mutable {
        if (rt.framePaused() != held) {
            held = rt.framePaused();
            if (held)
                audio.Pause();
            else
                audio.Resume();
        }
        audio.Advance(dt);
    });
    return audio;
}

} // namespace engine::audio
