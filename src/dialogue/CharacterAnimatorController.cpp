#include "dialogue/CharacterAnimatorController.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/serialize/Archive.h"

void CharacterAnimatorController::Serialize(engine::Archive& ar) {
    Behaviour::Serialize(ar);
    ar.Field("animator", animator);
}

engine::Animator* CharacterAnimatorController::Anim(const char* what) {
    if (animator && animator->controller()) return animator.Get();
    engine::Log::Write("CharacterAnimatorController '" + gameObject()->name() +
                       "': no animator with a controller, " + what + " ignored");
    return nullptr;
}

void CharacterAnimatorController::SetSpeechIndex(int index) {
    if (auto* a = Anim("SetSpeechIndex")) a->SetInteger(AnimParam_SpeechIndex, index);
    TriggerNextSpeech(false);
    isWaitingForAnimation_ = true;
}

void CharacterAnimatorController::SetChoiceIndex(int index) {
    if (auto* a = Anim("SetChoiceIndex")) a->SetInteger(AnimParam_ChoiceIndex, index);
    TriggerNextSpeech(false);
    isWaitingForAnimation_ = true;
}

void CharacterAnimatorController::TriggerNextSpeech(bool shouldWait) {
    if (auto* a = Anim("TriggerNextSpeech")) {
        a->ResetTrigger(AnimParam_NextSpeech);
        a->SetTrigger(AnimParam_NextSpeech);
    }
    if (shouldWait) isWaitingForAnimation_ = true;
}

void CharacterAnimatorController::StopWaitingForAnimation() { isWaitingForAnimation_ = false; }

void CharacterAnimatorController::ResetToOriginal() {
    if (auto* a = Anim("ResetToOriginal")) {
        a->ResetTrigger(AnimParam_Reset);
        a->SetTrigger(AnimParam_Reset);
    }
}

void CharacterAnimatorController::ToggleSlowAnimation(bool active) { SetAnimatorSpeed(active ? 0.01f : 1.0f); }

void CharacterAnimatorController::SetAnimatorSpeed(float speed) {
    if (auto* a = Anim("SetAnimatorSpeed")) a->SetSpeed(speed);
}

bool CharacterAnimatorController::IsAnimationPlaying(const std::string& stateName) {
    auto* a = Anim("IsAnimationPlaying");
    if (!a) return false;
    engine::AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(0);
    return info.IsName(stateName) && info.normalizedTime < 1.0f;
}
