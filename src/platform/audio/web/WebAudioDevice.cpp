// The page's speakers: each frame's share of the mix goes to WebAudio.js (linked into the page), which plays
// it through the browser's Web Audio once the player has first touched the page. OutputLead keeps about
// 64 ms queued: the page's frames come less evenly than a desktop window's.
#include <emscripten.h>

#include <exception>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"

namespace engine::audio {

namespace {

class WebAudioDevice final : public AudioDevice {
public:
    WebAudioDevice() : lead_(3072, 768, 3072 + 9600) {
        EM_ASM({ Module.quillAudio.start(); });
    }

    void Write(const float* stereo, int frames) override {
        const double queued = EM_ASM_DOUBLE({ return Module.quillAudio.queued(); });
        if (queued < 0) return; // not touched yet, or no output: unheard
        const OutputLead::Plan plan = lead_.Next(static_cast<std::int64_t>(queued), frames);
        if (plan.drop) return;
        EM_ASM({ Module.quillAudio.push($0, $1, $2); }, stereo, frames, plan.silenceBefore);
    }

    std::string Describe() const override { return "Web Audio"; }

private:
    OutputLead lead_;
};

} // namespace

std::unique_ptr<AudioDevice> OpenSpeakers() {
    return std::make_unique<WebAudioDevice>();
}

} // namespace engine::audio

// For the browser test: plays a sound of the bank as game code would; 0 (and a log line) when it cannot.
extern "C" EMSCRIPTEN_KEEPALIVE int quill_play_sound(const char* name) {
    engine::audio::AudioSystem* audio = engine::audio::AudioSystem::Current();
    if (!audio || !name) return 0;
    try {
        return audio->Play(name) ? 1 : 0;
    } catch (const std::exception& e) {
        engine::Log::Write(e.what());
        return 0;
    }
}
