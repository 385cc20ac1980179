// The player's volumes as the settings file holds them and the mix gets them: defaults, what the switch
// stores and restores, and an edited file's values outside 0..1.
#include <gtest/gtest.h>

#include "controls/SoundSettings.h"
#include "platform/audio/AudioSystem.h"
#include "platform/serialize/Settings.h"
#include "support/RuntimeFixture.h"

namespace {

using engine::audio::Bus;

// The tests read the volumes of the buses and not the sound, so audio is installed without a
// device. The base class is built first, so rt() is ready when the reference is bound.
class SoundSettingsTest : public testing_support::RuntimeFixture {
protected:
    SoundSettingsTest() : audio(engine::audio::InstallAudio(rt(), nullptr)) {}
    engine::audio::AudioSystem& audio;
};

TEST_F(SoundSettingsTest, TheStoredVolumesReachTheMixAndOutOfRangeOnesAreTakenAtTheNearerEnd) {
    // The field `lines` is how many log lines Apply must add, one for each value out of range: 2.5
    // is taken as 1 and -1 as 0, which makes 2.
    struct Case {
        const char* file;
        float effects, music;
        size_t lines;
    };
    const Case cases[] = {
        {"{}", 1.0f, 1.0f, 0},
        {R"({"SoundVolume": 0.25, "MusicVolume": 0.5})", 0.25f, 0.5f, 0},
        {R"({"SoundVolume": 0, "MusicVolume": 0})", 0.0f, 0.0f, 0},
        {R"({"SoundVolume": 2.5, "MusicVolume": -1})", 1.0f, 0.0f, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        testing_support::WriteFile(dataDir(), "settings.json", c.file);
        // Set again after each write so that the values come from this case's file and not from
        // the one before.
        engine::Settings::SetDataDirectory(dataDir().string());
        // Counted after the directory is set, so that lines logged by that call are left out.
        const size_t before = LogLines().size();
        SoundSettings::Apply(0.0f);
        EXPECT_EQ(audio.Volume(Bus::Effects), c.effects);
        EXPECT_EQ(audio.Volume(Bus::Voices), c.effects) << "the voices go with the effects";
        EXPECT_EQ(audio.Volume(Bus::Music), c.music);
        EXPECT_EQ(SoundSettings::SoundOn(), c.effects > 0 || c.music > 0);
        EXPECT_EQ(LogLines().size(), before + c.lines);
    }
}

TEST_F(SoundSettingsTest, TheSwitchStoresSilenceAndBringsBackWhatItTurnedOff) {
    // Two different volumes, so that restoring them swapped or as one shared value would fail.
    engine::Settings::SetFloat(SoundSettings::SoundVolumeKey, 0.6f);
    engine::Settings::SetFloat(SoundSettings::MusicVolumeKey, 0.3f);
    SoundSettings::SetSoundOn(false);
    EXPECT_EQ(engine::Settings::GetFloat(SoundSettings::SoundVolumeKey, -1), 0.0f);
    EXPECT_EQ(engine::Settings::GetFloat(SoundSettings::MusicVolumeKey, -1), 0.0f);
    EXPECT_EQ(audio.Volume(Bus::Music), 0.0f);
    SoundSettings::SetSoundOn(true);
    EXPECT_FLOAT_EQ(engine::Settings::GetFloat(SoundSettings::SoundVolumeKey, -1), 0.6f);
    EXPECT_FLOAT_EQ(engine::Settings::GetFloat(SoundSettings::MusicVolumeKey, -1), 0.3f);
    // Off at the last launch: on again is full volume.
    engine::Settings::SetFloat(SoundSettings::SoundVolumeKey, 0.0f);
    engine::Settings::SetFloat(SoundSettings::MusicVolumeKey, 0.0f);
    // A new runtime stands for the next launch. The 0.6 and 0.3 switched off earlier must not
    // carry over to it, so switching on gives 1.
    engine::Runtime next;
    engine::audio::InstallAudio(next, nullptr);
    SoundSettings::SetSoundOn(true);
    EXPECT_EQ(engine::Settings::GetFloat(SoundSettings::SoundVolumeKey, -1), 1.0f);
    EXPECT_EQ(engine::Settings::GetFloat(SoundSettings::MusicVolumeKey, -1), 1.0f);
}

} // namespace
