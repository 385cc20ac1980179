// The desktop's speakers through SDL's audio output, as a module of its own (libquill_audio_sdl.so) that
// the game loads only when it opens a window, so a headless run never loads SDL or a sound server.
// The game pushes each frame's share of the mix into SDL's queue; OutputLead keeps about 43 ms queued,
// enough to ride out an uneven frame. It uses nothing of the game but the device interface (header-only).
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioFormat.h"

namespace {

using engine::audio::AudioDevice;
using engine::audio::OutputLead;

class SdlAudioDevice final : public AudioDevice {
public:
    SdlAudioDevice() : lead_(2048, 512, 2048 + 4800) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            throw std::runtime_error(std::string("SDL has no audio: ") + SDL_GetError());
        SDL_AudioSpec want{};
        want.freq = engine::audio::kSampleRate;
        want.format = AUDIO_S16SYS;
        want.channels = engine::audio::kMixChannels;
        want.samples = 512;
        // No callback: the queue, filled from the game's frames. SDL converts to what the card takes.
        SDL_AudioSpec have{};
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (device_ == 0) {
            const std::string why = SDL_GetError();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            throw std::runtime_error("SDL cannot open an audio output: " + why);
        }
        const char* driver = SDL_GetCurrentAudioDriver();
        driver_ = driver ? driver : "?";
        buffer_.reserve(2 * 4096);
        SDL_PauseAudioDevice(device_, 0);
    }

    ~SdlAudioDevice() override {
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    void Write(const float* stereo, int frames) override {
        constexpr int kBytesPerFrame = 2 * engine::audio::kMixChannels;
        const OutputLead::Plan plan = lead_.Next(SDL_GetQueuedAudioSize(device_) / kBytesPerFrame, frames);
        if (plan.silenceBefore > 0) {
            buffer_.assign(static_cast<std::size_t>(plan.silenceBefore) * engine::audio::kMixChannels, 0);
            Queue();
        }
        if (plan.drop) return;
        buffer_.resize(static_cast<std::size_t>(frames) * engine::audio::kMixChannels);
        for (std::size_t i = 0; i < buffer_.size(); ++i)
            buffer_[i] = static_cast<Sint16>(std::lrint(std::clamp(stereo[i], -1.0f, 1.0f) * 32767.0f));
        Queue();
    }

    // Lets what is queued play out (the lead, a few hundredths of a second), so the last sound of a run is
    // not cut; a device that has stopped taking sound is given up on a second after it should have ended.
    void Finish() override {
        constexpr int kBytesPerFrame = 2 * engine::audio::kMixChannels;
        const Uint32 queued = SDL_GetQueuedAudioSize(device_) / kBytesPerFrame;
        const Uint32 limit = 1000 + queued * 1000 / engine::audio::kSampleRate;
        for (Uint32 waited = 0; waited < limit && SDL_GetQueuedAudioSize(device_) > 0; waited += 5)
            SDL_Delay(5);
    }

    std::string Describe() const override { return "SDL " + driver_; }

private:
    void Queue() {
        if (SDL_QueueAudio(device_, buffer_.data(), static_cast<Uint32>(buffer_.size() * sizeof(Sint16))) !=
            0)
            throw std::runtime_error(std::string("SDL refused the mix: ") + SDL_GetError());
    }

    OutputLead lead_;
    SDL_AudioDeviceID device_ = 0;
    std::string driver_;
    std::vector<Sint16> buffer_;
};

} // namespace

extern "C" __attribute__((visibility("default"))) AudioDevice* QuillCreateAudioDevice() {
    return new SdlAudioDevice();
}
