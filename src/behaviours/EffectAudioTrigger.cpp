/*
 * Turns enabling, a direct call or a particle system's start into a play request, and disabling or
 * the particles' end into a stop. Both paths share the cooldown and loop state held here, and the
 * sound itself is left to EffectAudio.
 */
#include "behaviours/EffectAudioTrigger.h"

#include "behaviours/EffectAudio.h"
#include "platform/core/Runtime.h"
#include "platform/graphics/scene/ParticleSystem.h"
#include "platform/serialize/Archive.h"

void EffectAudioTrigger::Serialize(engine::Archive& ar) {
    Behaviour::Serialize(ar);
    ar.Field("audioEffectType", audioEffectType);
    // A new effect needs this upper bound raised as well, or scene data that uses it is refused.
    const int effect = static_cast<int>(audioEffectType);
    if (effect < 0 || effect > 2)
        ar.Fail("audioEffectType", "expected 0 (NULL), 1 (Confetti) or 2 (Sparkle)");
    ar.Field("playTrigger", playTrigger);
    if (playTrigger != PlayTrigger::WhenEnabled && playTrigger != PlayTrigger::OnPlay)
        ar.Fail("playTrigger", "expected 0 (WhenEnabled) or 1 (OnPlay)");
    ar.Field("loop", loop);
    ar.Field("playCooldown", playCooldown);
    ar.Field("particleSystem", particleSystem);
    ar.Field("trackParticleSystem", trackParticleSystem);
}

void EffectAudioTrigger::Setup(AudioEffectTypes effect, PlayTrigger trigger, bool looping, float cooldown) {
    audioEffectType = effect;
    playTrigger = trigger;
    loop = looping;
    playCooldown = cooldown;
}

void EffectAudioTrigger::Track(engine::ParticleSystem* particles) {
    particleSystem = particles;
    trackParticleSystem = particles != nullptr;
}

void EffectAudioTrigger::OnEnable() {
    if (playTrigger == PlayTrigger::WhenEnabled) Play();
}

void EffectAudioTrigger::OnDisable() {
    StopLoop();
}

void EffectAudioTrigger::PlayAudioEffect() {
    Play();
}

// Compares with the previous frame, so only a change between playing and not playing sends
// anything. A missing particle system counts as not playing, which ends a running loop.
void EffectAudioTrigger::LateUpdate() {
    if (!trackParticleSystem) return;
    engine::ParticleSystem* particles = particleSystem.Get();
    const bool playing = particles && particles->isPlaying();
    if (playing && !particlesWerePlaying) Play();
    if (!playing && particlesWerePlaying) StopLoop();
    particlesWerePlaying = playing;
}

void EffectAudioTrigger::Play() {
    if (audioEffectType == AudioEffectTypes::Null) return;
    const double now = engine::Runtime::Get().timeAsDouble();
    // With a cooldown of 0.5, a play at 10.0 blocks one at 10.3 and lets one at 10.5 through.
    // hasPlayed exempts the first play, which has no earlier time to compare with.
    if (hasPlayed && now - lastPlayTime < playCooldown) return;
    hasPlayed = true;
    lastPlayTime = now;
    loopPlaying = loop;
    EffectAudio::Request({EffectAudioRequest::Action::Play, audioEffectType, loop, GetName()});
}

// One-shot sounds are never stopped from here. Clearing the flag first means that particles ending
// and a later disable send a single stop between them.
void EffectAudioTrigger::StopLoop() {
    if (!loopPlaying) return;
    loopPlaying = false;
    EffectAudio::Request({EffectAudioRequest::Action::Stop, audioEffectType, true, GetName()});
}
