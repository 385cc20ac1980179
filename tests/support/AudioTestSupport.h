#pragma once
// Small helpers the tests that listen share: clips made in code, levels of stretches of a mix, and a device
// that keeps what it is given.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioFormat.h"

namespace audio_test {

using engine::audio::AudioClip;
using engine::audio::kSampleRate;

// A mono clip of `frames` samples at `level` (0..1), all alike: what comes out is easy to predict.
inline AudioClip Constant(float level, std::int64_t frames, bool loops = false) {
    AudioClip c;
    c.name = "constant";
    c.channels = 1;
    c.samples.assign(static_cast<std::size_t>(frames),
                     static_cast<std::int16_t>(std::lround(level * 32767.0f)));
    c.loops = loops;
    c.loopEnd = frames;
    return c;
}

// A mono sine of `hz` at `level`.
inline AudioClip Sine(float hz, float level, std::int64_t frames, bool loops = false) {
    AudioClip c;
    c.name = "sine";
    c.channels = 1;
    c.samples.resize(static_cast<std::size_t>(frames));
    for (std::int64_t i = 0; i < frames; ++i)
        c.samples[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(
            std::lround(level * 32767.0 * std::sin(2.0 * std::numbers::pi * hz * i / kSampleRate)));
    c.loops = loops;
    c.loopEnd = frames;
    return c;
}

// RMS of the left channel of interleaved stereo over [from, to) frames.
inline double Rms(const std::vector<float>& stereo, std::size_t from, std::size_t to) {
    double sum = 0.0;
    to = std::min(to, stereo.size() / 2);
    if (to <= from) return 0.0;
    for (std::size_t i = from; i < to; ++i)
        sum += static_cast<double>(stereo[2 * i]) * stereo[2 * i];
    return std::sqrt(sum / static_cast<double>(to - from));
}

// The largest magnitude in the samples from index `from` on.
inline double Peak(const std::vector<float>& samples, std::size_t from = 0) {
    double p = 0.0;
    for (std::size_t i = from; i < samples.size(); ++i)
        p = std::max(p, static_cast<double>(std::fabs(samples[i])));
    return p;
}

inline double Db(double v) {
    return v > 0.0 ? 20.0 * std::log10(v) : -300.0;
}

// The first frame at which the left channel's level passes `threshold`, or -1.
inline std::int64_t Onset(const std::vector<float>& stereo, float threshold, std::size_t from = 0) {
    for (std::size_t i = from; i < stereo.size() / 2; ++i)
        if (std::fabs(stereo[2 * i]) > threshold) return static_cast<std::int64_t>(i);
    return -1;
}

class KeepDevice final : public engine::audio::AudioDevice {
public:
    void Write(const float* s, int frames) override { samples.insert(samples.end(), s, s + 2 * frames); }
    std::string Describe() const override { return "memory"; }
    std::vector<float> samples;
};

// The same into a vector the test keeps, for a device handed over to an audio system.
class CopyDevice final : public engine::audio::AudioDevice {
public:
    explicit CopyDevice(std::vector<float>& out) : out_(out) {}
    void Write(const float* s, int frames) override { out_.insert(out_.end(), s, s + 2 * frames); }
    std::string Describe() const override { return "memory"; }

private:
    std::vector<float>& out_;
};

} // namespace audio_test
