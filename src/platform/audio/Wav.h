#pragma once
// 16-bit PCM WAV files: the writer behind `game --audio-out` and the sound tool, and a reader for tests
// and tools that check what was written. The reader takes only what the writer makes (PCM, 16 bits, one
// or two channels) and names the file and the part it refuses.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace engine::audio {

class WavWriter {
public:
    // Opens (truncates) `path`; throws std::runtime_error naming it when it cannot.
    WavWriter(const std::string& path, int channels, int sampleRate);
    ~WavWriter(); // finishes the file if Finish was not called (errors then are only logged)
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    // Floats in -1..1, interleaved; values beyond are clamped (and counted).
    void Write(const float* samples, std::size_t count);
    void Write(const std::int16_t* samples, std::size_t count);
    // Writes the sizes into the header and closes the file; throws when the disk refused something.
    void Finish();

    std::int64_t framesWritten() const { return samples_ / channels_; }
    std::int64_t samplesClamped() const { return clamped_; }
    const std::string& path() const { return path_; }

private:
    void WriteHeader();
    void Fail(const std::string& what);

    std::string path_;
    std::FILE* file_ = nullptr;
    int channels_;
    int sampleRate_;
    std::int64_t samples_ = 0;
    std::int64_t clamped_ = 0;
    std::vector<std::int16_t> buffer_;
};

struct WavData {
    int channels = 0;
    int sampleRate = 0;
    std::vector<std::int16_t> samples; // interleaved
    std::int64_t frames() const {
        return channels ? static_cast<std::int64_t>(samples.size()) / channels : 0;
    }
};

// Throws std::runtime_error "<path>: <problem>" for a file that is missing or not 16-bit PCM.
WavData ReadWav(const std::string& path);

} // namespace engine::audio
