/*
 * Turns speech and choice requests into animator parameters and keeps one flag telling scripts to
 * wait. Requests reach the animator through Anim, which repeats the check made in Start and throws
 * if the animator or its controller is absent. StopWaitingForAnimation lowers the flag without
 * touching the animator, so a wait can be ended whatever state that is in.
 */
#include "dialogue/CharacterAnimatorController.h"

#include "platform/core/ContentError.h"
#include "platform/core/GameObject.h"
#include "platform/serialize/Archive.h"

void CharacterAnimatorController::Serialize(engine::Archive& ar) {
    Behaviour::Serialize(ar);
    ar.Field("animator", animator);
}

// The text in `when` ends the message: empty from Start, ", so SetSpeechIndex cannot play" from a
// request.
void CharacterAnimatorController::CheckAnimator(const std::string& when) const {
    const std::string who = "CharacterAnimatorController on '" + gameObject()->name() + "'";
    if (!animator) throw engine::ContentError(*this, who + ": no animator (field 'animator')" + when);
    if (!animator->controller())
        throw engine::ContentError(*this, who + ": its animator on '" + animator->gameObject()->name() +
                                              "' has no controller" + when);
}

void CharacterAnimatorController::Start() {
    CheckAnimator("");
}

engine::Animator& CharacterAnimatorController::Anim(const char* what) {
    CheckAnimator(std::string(", so ") + what + " cannot play");
    return *animator;
}

void CharacterAnimatorController::SetSpeechIndex(int index) {
    // Set before the trigger fires, so the transition it starts sees the new index.
    Anim("SetSpeechIndex").SetInteger(AnimParam_SpeechIndex, index);
    TriggerNextSpeech(false);
    // Comes last: if Anim throws, the flag is unchanged and no script waits for a request that
    // never got through.
    isWaitingForAnimation_ = true;
}

void CharacterAnimatorController::SetChoiceIndex(int index) {
    Anim("SetChoiceIndex").SetInteger(AnimParam_ChoiceIndex, index);
    TriggerNextSpeech(false);
    isWaitingForAnimation_ = true;
}

void CharacterAnimatorController::TriggerNextSpeech(bool shouldWait) {
    engine::Animator& a = Anim("TriggerNextSpeech");
    a.ResetTrigger(AnimParam_NextSpeech);
    a.SetTrigger(AnimParam_NextSpeech);
    if (shouldWait) isWaitingForAnimation_ = true;
}

void CharacterAnimatorController::StopWaitingForAnimation() {
    isWaitingForAnimation_ = false;
}

void CharacterAnimatorController::ResetToOriginal() {
    engine::Animator& a = Anim("ResetToOriginal");
    // Clears a pending request first, as TriggerNextSpeech does. The wait flag is left alone, so a
    // wait in progress continues.
    a.ResetTrigger(AnimParam_Reset);
    a.SetTrigger(AnimParam_Reset);
}

void CharacterAnimatorController::ToggleSlowAnimation(bool active) {
    // Not 0, so the state still advances: one second of animation takes 100.
    SetAnimatorSpeed(active ? 0.01f : 1.0f);
}

void CharacterAnimatorController::SetAnimatorSpeed(float speed) {
    Anim("SetAnimatorSpeed").SetSpeed(speed);
}

bool CharacterAnimatorController::IsAnimationPlaying(const std::string& stateName) {
    engine::AnimatorStateInfo info = Anim("IsAnimationPlaying").GetCurrentAnimatorStateInfo(0);
    // A looping state in its second pass has a time such as 1.2, so this is false although it is
    // still moving.
    return info.IsName(stateName) && info.normalizedTime < 1.0f;
}
