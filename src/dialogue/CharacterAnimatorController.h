#pragma once
// CharacterAnimatorController: drives a speaking character through four animator parameters and the
// wait handshake scenario scripts use:
//   SetSpeechIndex(i) / SetChoiceIndex(i) set the index, fire "nextSpeech" and raise IsWaitingForAnimation;
//   a CharacterAnimationStateTrigger on the state reached clears it (on entry, or at a fraction of the play).
// Scripts poll IsWaitingForAnimation once per frame. ToggleSlowAnimation is the near-freeze (speed 0.01).
#include <string>

#include "platform/animation/Animator.h"
#include "platform/core/Component.h"

class CharacterAnimatorController : public engine::Behaviour {
public:
    bool IsWaitingForAnimation() const { return isWaitingForAnimation_; }

    void SetSpeechIndex(int index);
    void SetChoiceIndex(int index);
    // Clears, then sets "nextSpeech", so a request still pending counts as one new request.
    void TriggerNextSpeech(bool shouldWait);
    void StopWaitingForAnimation();
    void ResetToOriginal();
    // 0.01 when active, 1.0 when not - never a speed set earlier with SetAnimatorSpeed.
    void ToggleSlowAnimation(bool active);
    void SetAnimatorSpeed(float speed);

    void Serialize(engine::Archive& ar) override;

protected:
    // The current state of layer 0 is `stateName` and has not finished its first play (time < 1).
    bool IsAnimationPlaying(const std::string& stateName);
    void SetWaitingForAnimation(bool waiting) { isWaitingForAnimation_ = waiting; }

    // Editor value: the character's animator.
    engine::Ref<engine::Animator> animator;

    // A character without an animator that has a controller could never release a wait: the scene fails to
    // start with a content error naming the object, instead of a script waiting forever.
    void Start() override;

private:
    // The animator; a ContentError naming the character and the request when it has none with a controller
    // (a request made before Start, or on a character whose animator has gone).
    engine::Animator& Anim(const char* what);
    void CheckAnimator(const std::string& when) const;

    bool isWaitingForAnimation_ = false;
    const int AnimParam_SpeechIndex = engine::Animator::StringToHash("speechIndex");
    const int AnimParam_NextSpeech = engine::Animator::StringToHash("nextSpeech");
    const int AnimParam_ChoiceIndex = engine::Animator::StringToHash("choiceIndex");
    const int AnimParam_Reset = engine::Animator::StringToHash("reset");
};
