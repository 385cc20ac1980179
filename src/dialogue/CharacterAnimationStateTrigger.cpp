/*
 * Ends a character's wait from inside an animator state. The enter and update callbacks each test
 * their own flag, then hand over to Release, which finds the controller, clears its wait and sets
 * isTriggered.
 */
#include "dialogue/CharacterAnimationStateTrigger.h"

#include "dialogue/CharacterAnimatorController.h"
#include "platform/animation/AnimatorStateInfo.h"
#include "platform/animation/StateMachineBehaviourFields.h"
#include "platform/core/GameObject.h"

void CharacterAnimationStateTrigger::BindFields(engine::StateMachineBehaviourFields& fields) {
    fields.Field("triggerOnEnter", triggerOnEnter);
    fields.Field("triggerOnStateEnded", triggerOnStateEnded);
    fields.Field("stateTimeThreshold", stateTimeThreshold);
}

bool CharacterAnimationStateTrigger::Release(engine::GameObject* animatedObject) {
    if (!animatorController && animatedObject)
        animatorController = animatedObject->GetComponent<CharacterAnimatorController>();
    if (!animatorController) return false;
    animatorController->StopWaitingForAnimation();
    // Set only after a controller was found, so a failed attempt leaves the update callback free
    // to try again.
    isTriggered = true;
    return true;
}

void CharacterAnimationStateTrigger::OnStateEnter(engine::AnimatorStateMachine&,
                                                  const engine::AnimatorStateInfo&,
                                                  engine::GameObject* animatedObject) {
    if (triggerOnEnter && !isTriggered) Release(animatedObject);
}

void CharacterAnimationStateTrigger::OnStateUpdate(engine::AnimatorStateMachine&,
                                                   const engine::AnimatorStateInfo& state,
                                                   engine::GameObject* animatedObject) {
    // With both flags on, a release on entry has already set isTriggered, and the threshold no
    // longer matters.
    if (!triggerOnStateEnded || isTriggered) return;
    // Uses >= because an update seldom lands exactly on the threshold.
    if (state.normalizedTime >= stateTimeThreshold) Release(animatedObject);
}
