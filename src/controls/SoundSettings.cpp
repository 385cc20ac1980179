/*
 * Moves two volumes between the settings store and the audio buses. Reads go through Read, which
 * limits them to 0..1, and SetSoundOn stores new values before calling Apply, the step that
 * reaches the mix. The volumes to return to are held by the runtime, not the settings, so they
 * last only as long as it does.
 */
#include "controls/SoundSettings.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/serialize/Settings.h"

namespace {

// The volumes the switch turned off in this run, to turn back on to.
struct SwitchedOff {
    float sound = 1.0f, music = 1.0f;
};

// The stored volume, taken at the nearer end of 0..1; `report` writes the one line an edited file gets.
float Read(const std::string& key, bool report) {
    const float v = engine::Settings::GetFloat(key, 1.0f);
    if (v >= 0.0f && v <= 1.0f) return v;
    const float clamped = std::clamp(v, 0.0f, 1.0f);
    // The getters pass false, so asking whether the sound is on does not write the line again.
    if (report)
        engine::Log::Write("SoundSettings: '" + key + "' in " + engine::Settings::FilePath() + " is " +
                           std::to_string(v) + ", outside 0..1; using " + std::to_string(clamped));
    return clamped;
}

} // namespace

float SoundSettings::SoundVolume() {
    return Read(SoundVolumeKey, false);
}

float SoundSettings::MusicVolume() {
    return Read(MusicVolumeKey, false);
}

void SoundSettings::Apply(float seconds) {
    engine::audio::AudioSystem* audio = engine::audio::AudioSystem::Current();
    if (!audio) return;
    const float sound = Read(SoundVolumeKey, true), music = Read(MusicVolumeKey, true);
    audio->SetVolume(engine::audio::Bus::Effects, sound, seconds);
    // Voices have no setting of their own and follow the effects volume.
    audio->SetVolume(engine::audio::Bus::Voices, sound, seconds);
    audio->SetVolume(engine::audio::Bus::Music, music, seconds);
}

bool SoundSettings::SoundOn() {
    return SoundVolume() > 0.0f || MusicVolume() > 0.0f;
}

void SoundSettings::SetSoundOn(bool on) {
    // Without this, switching off twice would record 0 and 0 as the volumes to return to.
    if (on == SoundOn()) return;
    SwitchedOff& before = engine::Runtime::Get().Ensure<SwitchedOff>();
    if (on) {
        engine::Settings::SetFloat(SoundVolumeKey, before.sound);
        engine::Settings::SetFloat(MusicVolumeKey, before.music);
    } else {
        // Has to be read before the zeros are stored. Volumes of 0.4 and 0 come back as 0.4 and 0.
        before = {SoundVolume(), MusicVolume()};
        engine::Settings::SetFloat(SoundVolumeKey, 0.0f);
        engine::Settings::SetFloat(MusicVolumeKey, 0.0f);
    }
    Apply(0.1f);
}
