#pragma once
// SoundSettings: the player's two volumes, kept in the settings file beside the level number:
//   SoundVolume  effects and the characters' voices, 0..1 (default 1)
//   MusicVolume  the scenes' songs, 0..1 (default 1)
// Both at 0 is a silent mix. A stored value outside 0..1 (an edited file) is taken at the nearer end, with
// one log line naming the key when it is given to the mix (Apply). The one-tap sound switch turns both to 0,
// and back on to what they were before it was turned off in this run, or to 1.
#include <string>

class SoundSettings {
public:
    static inline const std::string SoundVolumeKey = "SoundVolume";
    static inline const std::string MusicVolumeKey = "MusicVolume";

    static float SoundVolume();
    static float MusicVolume();
    // Gives the stored volumes to the current runtime's mix (nothing without one), ramped over `seconds`.
    static void Apply(float seconds = 0.0f);
    // The switch is on while either volume is above 0.
    static bool SoundOn();
    // Stores both volumes and gives them to the mix.
    static void SetSoundOn(bool on);
};
