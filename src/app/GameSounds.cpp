/*
 * Connects the game's effect requests and button clicks to the audio system. InstallGameSounds
 * registers a sink that turns each request into a played or stopped voice, and remembers looping
 * voices in a list kept by the runtime. Both callbacks hold references to the audio system, so it
 * has to outlive them.
 */
#include "app/GameSounds.h"

#include <string>
#include <vector>

#include "behaviours/EffectAudio.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiModule.h"

namespace {

// Null means the effect has no sound, and the sink then ignores the request, a stop included.
const char* SoundOf(AudioEffectTypes effect) {
    switch (effect) {
    case AudioEffectTypes::Confetti:
        return "Confetti";
    case AudioEffectTypes::Sparkle:
        return "Sparkle";
    case AudioEffectTypes::Null:
        break;
    }
    return nullptr;
}

// The loops the triggers asked for, by the object that asked and its effect, so a stop ends its own.
struct EffectLoops {
    struct Loop {
        std::string source;
        AudioEffectTypes effect;
        engine::audio::VoiceHandle voice;
    };
    std::vector<Loop> loops;
};

} // namespace

void InstallGameSounds(engine::Runtime& rt, engine::audio::AudioSystem& audio) {
    EffectLoops& state = rt.Ensure<EffectLoops>();
    EffectAudio::SetSink(rt, [&audio, &state](const EffectAudioRequest& r) {
        const char* sound = SoundOf(r.effect);
        if (!sound) return;
        auto& loops = state.loops;
        // Forgets finished voices at each request, which also clears loops stopped earlier, since
        // a stop leaves its entry in the list.
        std::erase_if(loops, [&audio](const EffectLoops::Loop& l) { return !audio.IsPlaying(l.voice); });
        if (r.action == EffectAudioRequest::Action::Stop) {
            // Ends each matching loop, so one stop is enough for an object that started the same
            // effect twice.
            for (const EffectLoops::Loop& l : loops)
                if (l.source == r.source && l.effect == r.effect) audio.Stop(l.voice, 0.15f);
            return;
        }
        engine::audio::PlayOptions options;
        options.loop = r.loop;
        const engine::audio::VoiceHandle voice = audio.Play(sound, options);
        // One-shots are not recorded, so a stop request leaves them to play out.
        if (r.loop && voice) loops.push_back({r.source, r.effect, voice});
    });
    // A content-only runtime may have no UiModule, and then no tap sound is hooked up.
    if (engine::UiModule* ui = rt.Find<engine::UiModule>())
        ui->buttonClicked.Add([&audio](const engine::Button&) {
            engine::audio::PlayOptions options;
            options.playsWhilePaused = true;
            audio.Play("Tap", options);
        });
}
