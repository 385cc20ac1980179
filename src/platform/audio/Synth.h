#pragma once
// Synth: renders recipes into samples. The same recipe and seed give the same samples on every run (all
// randomness is a seeded generator of our own); a machine's maths library may move the last bits.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/Recipe.h"

namespace engine::audio {

// The recipe's layers summed, `channels` interleaved, before any scaling; `midi` is the note an
// instrument is played at (nothing for a sound, whose layers carry their own pitch).
std::vector<float> RenderLayers(const SoundRecipe& recipe, std::optional<float> midi = std::nullopt);

// A playable clip: rendered, looped seamlessly when the recipe loops (its end crossfaded into its start),
// scaled to the recipe's peak (or by its gain) and turned into 16 bits. A recipe that renders silence,
// or that clips at its gain, is a ContentError naming its file (and the note, for an instrument).
AudioClip MakeClip(const std::string& name, const SoundRecipe& recipe,
                   std::optional<float> midi = std::nullopt);

// The RMS of the loudest 400 ms (the whole sound when it is shorter), over its channels.
float LoudestWindow(const std::vector<float>& samples, int channels);

// One babble syllable of a voice: `vowel` after a soft ('m'-like) or hard ('b'-like) start, or none.
enum class Onset { Open, Soft, Hard };
AudioClip MakeSyllable(const VoiceProfile& voice, Vowel vowel, Onset onset, std::uint32_t seed);

// The generator behind every spread of values: PCG32 (a small, well-studied permuted congruential
// generator), so the same seed gives the same numbers on every machine.
class Random {
public:
    Random(std::uint64_t seed, std::uint64_t stream);
    std::uint32_t Next();
    float Uniform(); // [0, 1)
    float Signed();  // [-1, 1)

private:
    std::uint64_t state_ = 0, inc_ = 1;
};

} // namespace engine::audio
