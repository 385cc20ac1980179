#pragma once
// EffectAudioTrigger: asks for an effect sound (confetti, sparkle) through the EffectAudio hook.
//  - playTrigger WhenEnabled: asks every time it is enabled; OnPlay: only when PlayAudioEffect is
//    called (PlayAudioEffect asks whatever the trigger says, since a binding called it on purpose).
//  - playCooldown: seconds after a request during which further ones are ignored.
//  - loop: the request asks for a looping sound, and disabling asks for it to stop.
//  - trackParticleSystem: asks whenever particleSystem starts playing, and stops a looping sound
//    when it has finished.
//  - Null asks for nothing.
#include "behaviours/AudioEffectTypes.h"
#include "behaviours/PlayTrigger.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class ParticleSystem;
}

class EffectAudioTrigger : public engine::Behaviour {
public:
    void PlayAudioEffect();

    void Serialize(engine::Archive& ar) override;

    // For code that builds scenes without a file.
    void Setup(AudioEffectTypes effect, PlayTrigger trigger, bool looping, float cooldown);
    void Track(engine::ParticleSystem* particles);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void Play();
    void StopLoop();

    AudioEffectTypes audioEffectType = AudioEffectTypes::Null;
    PlayTrigger playTrigger = PlayTrigger::WhenEnabled;
    bool loop = false;
    float playCooldown = 1.0f;
    engine::Ref<engine::ParticleSystem> particleSystem;
    bool trackParticleSystem = false;

    bool hasPlayed = false;
    double lastPlayTime = 0.0;
    bool loopPlaying = false;
    bool particlesWerePlaying = false;
};
