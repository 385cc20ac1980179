#pragma once
// The recipes the game's sounds are made from (docs/sound.md describes the files): a sound is layers of
// simple sources (oscillators, FM pairs, struck partials, noise, plucked strings, a formant voice, crackle)
// shaped by envelopes and filters; an instrument is a sound without its note; a song is tracks of notes
// on a step grid; a voice profile says how a character babbles. Read by RecipeReader.cpp with bounds on
// every field, rendered by Synth.cpp. Nothing here is random at run time: every spread of values comes
// from the recipe's seed.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio/AudioFormat.h"

namespace engine::audio {

// A value over time (seconds from the layer's start): straight lines between points, held before the
// first and after the last. Empty: the constant `fallback` given when it is read.
struct Curve {
    std::vector<std::pair<float, float>> points;
    bool empty() const { return points.empty(); }
    float At(float t, float fallback) const;
};

enum class LayerType { Tone, Fm, Partials, Noise, Pluck, Voice, Crackle };
enum class Wave { Sine, Triangle, Saw, Square, Pulse };
enum class FilterType { None, Lowpass, Highpass, Bandpass };
enum class NoiseColor { White, Pink, Brown };

// Mouth shapes of the formant voice; M is a closed, humming mouth.
enum class Vowel { A, E, I, O, U, Schwa, M };

struct Filter {
    FilterType type = FilterType::None;
    Curve cutoff; // Hz
    float q = 0.707f;
};

struct Partial {
    float ratio = 1.0f;
    float gain = 1.0f;  // linear
    float decay = 1.0f; // seconds to fall 60 dB
};

struct Repeat {
    int count = 1;
    float every = 0.0f; // seconds between repeats
    float time = 0.0f;  // each repeat moved by up to this many seconds either way
    float pitch = 0.0f; // ... its pitch (and its filter) by up to this many semitones
    float gain = 0.0f;  // ... its level by up to this many dB
    float pan = 0.0f;   // ... its pan by up to this much
    float speed = 0.0f; // ... its envelope's pace by up to this fraction (0.2: 20% faster or slower)
};

struct Layer {
    LayerType type = LayerType::Tone;
    float at = 0.0f;   // seconds from the sound's start
    float dur = -1.0f; // seconds; -1 to the sound's end
    float gain = 1.0f; // linear (written in dB)
    float pan = 0.0f;
    float attack = 0.002f;  // a short rise, so no layer starts with a click
    float release = 0.005f; // and a short fall at its end
    Curve env;              // level over time
    float decay = 0.0f;     // seconds to fall 60 dB; 0: no decay

    // Pitch: a fixed frequency, or a note; instruments get theirs from the song (plus `transpose`).
    float freq = 0.0f;
    bool hasPitch = false;
    float transpose = 0.0f; // semitones
    Curve pitch;            // semitones over time
    float vibratoRate = 0.0f, vibratoDepth = 0.0f;

    Wave wave = Wave::Sine;
    float width = 0.5f;            // pulse width
    float ratio = 1.0f;            // FM modulator : carrier
    Curve index;                   // FM depth
    std::vector<Partial> partials; // struck partials
    NoiseColor color = NoiseColor::White;
    float bright = 0.5f; // plucked string's brightness, 0..1

    // Formant voice.
    std::vector<std::pair<float, Vowel>> vowels; // mouth shape over time
    float size = 1.0f;   // formants scaled: above 1 a smaller (child's) mouth, below a larger one
    float breath = 0.1f; // noise beside the buzz, 0..1
    float jitter = 0.0f; // slow unsteadiness of pitch, semitones
    float rough = 0.0f;  // fast unsteadiness of level (a growl), 0..1

    Curve density; // crackle: clicks per second

    Filter filter;
    Repeat repeat;
};

// How a looping sound follows a parameter while it plays (the pen's speed): the parameter is mapped from
// [min, max] to 0..1, and each curve gives the voice's gain, cutoff or pitch at that point.
struct Follow {
    bool present = false;
    float min = 0.0f, max = 1.0f;
    Curve gain, lowpass, pitch;
    float smooth = 0.05f; // seconds each change is ramped over
};

struct SoundRecipe {
    std::string file; // content file it was read from, for errors
    float length = 1.0f;
    int channels = 1;
    std::optional<float> peak; // dBFS the render is scaled to
    std::optional<float> loud; // or: dBFS its loudest 400 ms (RMS) is scaled to
    float gain = 1.0f;         // linear, when neither is given
    std::uint32_t seed = 1;
    bool loop = false;
    float loopCrossfade = 0.05f;
    std::vector<Layer> layers;
    // How it is played unless the caller says otherwise.
    Bus bus = Bus::Effects;
    float reverb = 0.0f;
    Follow follow;
    // Instruments: how long a held note takes to fade when let go; 0 rings out.
    float release = 0.0f;
    // Instruments that sustain (a reed, a pad): the span, in seconds, that repeats while a note is held,
    // so a note of any length needs only its start and that span; its end is faded into its start.
    float sustainFrom = 0.0f, sustainTo = 0.0f;
};

struct TrackNote {
    int step = 0;
    std::vector<int> notes; // MIDI numbers (60 is middle C)
    int hold = 1;           // steps
    float velocity = 1.0f;  // linear
};

struct Track {
    std::string instrument;
    float gain = 1.0f;
    float pan = 0.0f;
    float reverb = -1.0f; // -1: the song's
    float step = 0.5f;    // beats per step
    int patternSteps = 0; // steps of one pass of the pattern; repeated to fill the loop
    std::vector<TrackNote> notes;
};

struct SongRecipe {
    std::string file;
    float tempo = 90.0f; // beats per minute
    int beatsPerBar = 4;
    int bars = 8;
    float swing = 0.0f;    // off-beat steps late by this fraction of a step
    float humanize = 0.0f; // seconds each note may move either way
    float reverb = 0.2f;
    float gain = 1.0f;
    std::uint32_t seed = 1;
    std::vector<Track> tracks;
};

struct VoiceProfile {
    std::string name;
    float pitch = 180.0f; // Hz of a syllable at rest
    float spread = 2.0f;  // semitones syllables wander either way
    float size = 1.0f;    // as Layer::size
    float breath = 0.1f;
    float jitter = 0.1f;
    float rough = 0.0f;
    float syllable = 0.09f; // seconds of one syllable
    int letters = 3;        // letters typed per syllable
    float glide = -1.0f;    // semitones a syllable falls (or rises) over its length
    float gain = 1.0f;      // linear
    float pan = 0.0f;
    float brightness = 1.0f;   // buzz brightness, 0.3..2
    std::vector<Vowel> vowels; // which mouth shapes the voice uses; empty: all five
};

// The few numbers every reader bounds its content by.
struct RecipeLimits {
    static constexpr float kMaxSoundSeconds = 30.0f;
    static constexpr int kMaxLayers = 64;
    static constexpr int kMaxRepeats = 256;
    static constexpr int kMaxPartials = 32;
    static constexpr int kMaxCurvePoints = 64;
    static constexpr int kMaxTracks = 12;
    static constexpr int kMaxSongBars = 64;
    static constexpr int kMaxSongNotes = 4096;
    static constexpr int kMaxVoices = 64;
    static constexpr std::size_t kMaxFileBytes = 256 * 1024;
};

// Readers: `text` is the file's contents, `file` its name for errors (ContentError "<file>: <field>:
// <problem>"). Unknown fields are refused, so a misspelt one is found instead of being ignored.
// An instrument's pitched layers may leave out their note: the song gives it.
SoundRecipe ReadSoundRecipe(const std::string& text, const std::string& file, bool instrument = false);
SongRecipe ReadSongRecipe(const std::string& text, const std::string& file);
struct VoiceBook {
    VoiceProfile fallback;                      // for a speaker without a voice of their own
    std::map<std::string, VoiceProfile> voices; // by speaker name, as the dialogue writes it
};
VoiceBook ReadVoiceBook(const std::string& text, const std::string& file);

// "C4" is 60, "A4" 69, "F#3" 54, "Bb5" 82; -1 for anything else.
int ParseNote(const std::string& name);
float NoteFrequency(float midi);

} // namespace engine::audio
