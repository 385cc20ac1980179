#pragma once
// The mix's fixed format and the names the game uses for its parts. Everything the audio module makes or
// plays is 48 kHz; the mix is stereo, a clip mono or stereo.
#include <cmath>
#include <cstdint>

namespace engine::audio {

inline constexpr int kSampleRate = 48000;
inline constexpr int kMixChannels = 2;

// The three groups a player (and the settings) can turn up or down on their own.
enum class Bus : std::uint8_t {
    Effects = 0, // interface taps, drawing, scene sounds, confetti and sparkle
    Voices = 1,  // the characters' babble
    Music = 2,   // each scene's music loop
};
inline constexpr int kBusCount = 3;

inline const char* BusName(Bus bus) {
    switch (bus) {
    case Bus::Effects:
        return "effects";
    case Bus::Voices:
        return "voices";
    case Bus::Music:
        return "music";
    }
    return "?";
}

inline float DecibelsToGain(float db) {
    return std::pow(10.0f, db / 20.0f);
}
inline float GainToDecibels(float gain) {
    return gain > 0 ? 20.0f * std::log10(gain) : -200.0f;
}

} // namespace engine::audio
