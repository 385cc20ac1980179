#pragma once
// Song: a music loop as the mixer plays it - notes of pre-made instrument clips at exact sample times
// within a loop of fixed length. The sound bank makes songs from their recipes (docs/sound.md); the
// mixer's sequencer starts each note on its sample while the song plays, and the loop repeats seamlessly.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace engine::audio {

struct SongNote {
    std::int64_t at = 0; // frames from the loop's start
    const AudioClip* clip = nullptr;
    float gain = 1.0f;
    float pitch = 1.0f; // playback rate: notes between an instrument's made pitches are its nearest, moved
    float pan = 0.0f;
    float reverb = 0.0f;      // send to the mixer's room
    std::int64_t hold = -1;   // frames until the note is let go (faded over `release`); -1 rings out
    std::int64_t release = 0; // frames of the fade after `hold`
};

struct Song {
    std::string name;
    std::int64_t loopFrames = 0;
    std::vector<SongNote> notes; // ordered by `at`, each within [0, loopFrames)
};

} // namespace engine::audio
