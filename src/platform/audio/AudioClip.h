#pragma once
// AudioClip: sound ready to play - 16-bit samples at 48 kHz, mono or stereo, interleaved, with an
// optional loop. Clips are made once (synthesised from their recipe when first asked for) and never
// change or move while a mixer may read them.
#include <cstdint>
#include <string>
#include <vector>

namespace engine::audio {

struct AudioClip {
    std::string name;
    int channels = 1;
    std::vector<std::int16_t> samples; // frames * channels
    bool loops = false;
    // The looped span in frames, [loopStart, loopEnd); the whole clip unless a recipe says otherwise.
    std::int64_t loopStart = 0;
    std::int64_t loopEnd = 0;

    std::int64_t frames() const {
        return channels > 0 ? static_cast<std::int64_t>(samples.size()) / channels : 0;
    }
    double seconds() const;
};

} // namespace engine::audio
