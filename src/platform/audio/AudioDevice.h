#pragma once
// AudioDevice: where the mix goes. The audio system renders the mix in game time, frame by frame, and
// hands each frame's share to its device in order; the device plays it (the desktop's SDL output, the
// page's Web Audio), writes it (a WAV file) or lets it go (headless and offscreen runs without a file).
// A real-time device keeps a small lead of queued sound so a late frame does not starve it
// (OutputLead).
#include <algorithm>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

namespace engine::audio {

class WavWriter;

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // The next `frames` frames of the mix: interleaved stereo floats within -1..1 at 48 kHz.
    virtual void Write(const float* stereo, int frames) = 0;
    // The run is over: a file completes itself; errors are thrown (the audio system's owner reports them).
    virtual void Finish() {}
    // For the log: "silent", "WAV file out.wav", "SDL pulseaudio"...
    virtual std::string Describe() const = 0;
};

// Nobody listens: the mix is still made (voices end when they end, in game time), and dropped.
class SilentDevice final : public AudioDevice {
public:
    void Write(const float*, int frames) override { frames_ += frames; }
    std::string Describe() const override { return "silent"; }
    std::int64_t framesWritten() const { return frames_; }

private:
    std::int64_t frames_ = 0;
};

// The mix as a 16-bit stereo PCM WAV at 48 kHz (`game --audio-out PATH`).
class WavFileDevice final : public AudioDevice {
public:
    explicit WavFileDevice(const std::string& path); // throws std::runtime_error naming the path
    ~WavFileDevice() override;
    void Write(const float* stereo, int frames) override;
    void Finish() override;
    std::string Describe() const override;
    std::int64_t framesWritten() const;

private:
    std::unique_ptr<WavWriter> writer_;
};

// How a real-time device keeps its queue near `target` frames: when a late frame let it fall below
// `low`, silence goes in first (a gap the player hears once, instead of a stutter every frame after);
// when the game's clock has run ahead of the output's so that a block would pass `high`, the block is
// dropped (the two clocks drift by a few frames a minute at most).
// Header-only: the output modules build on it without linking anything of the game.
class OutputLead {
public:
    OutputLead(int targetFrames, int lowFrames, int highFrames)
        : target_(targetFrames), low_(lowFrames), high_(highFrames) {
        if (!(0 <= low_ && low_ <= target_ && target_ < high_))
            throw std::invalid_argument("OutputLead: needs 0 <= low <= target < high");
    }
    struct Plan {
        int silenceBefore = 0;
        bool drop = false;
    };
    Plan Next(std::int64_t queued, int block) const {
        Plan plan;
        if (queued < low_) {
            plan.silenceBefore = static_cast<int>(target_ - std::max<std::int64_t>(queued, 0));
            return plan;
        }
        plan.drop = queued + block > high_;
        return plan;
    }
    int target() const { return target_; }

private:
    int target_, low_, high_;
};

// What an output module (the desktop's SDL output, loaded only in a window) exports under
// kCreateAudioDevice: a device playing on the machine's speakers. Throws std::runtime_error with the
// reason when there is none.
using CreateAudioDeviceFn = AudioDevice* (*)();
inline constexpr const char* kCreateAudioDevice = "QuillCreateAudioDevice";

#ifndef __EMSCRIPTEN__
// Loads the output module `fileName` from the running program's folder and opens its device. When that
// fails (no module, no sound server, no card) the run goes on silently: one log line says why.
std::unique_ptr<AudioDevice> OpenSpeakers(const std::string& fileName);
#else
// The page's Web Audio output, started by the first touch or key (browsers allow sound only then).
std::unique_ptr<AudioDevice> OpenSpeakers();
#endif

} // namespace engine::audio
