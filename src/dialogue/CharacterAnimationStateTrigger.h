#pragma once
// CharacterAnimationStateTrigger: a state behaviour that releases the CharacterAnimatorController on the
// animated object from its wait - when the state is entered (triggerOnEnter), or once the state's
// normalised time reaches stateTimeThreshold (triggerOnStateEnded, inclusive). Every animated object has
// its own instance, and each instance releases at most once in its life: isTriggered is never cleared,
// so a state waited on a second time on the same character does not release again.
//
// In a controller file: {"type": "CharacterAnimationStateTrigger", "triggerOnStateEnded": true,
//                        "stateTimeThreshold": 0.9}
#include "platform/animation/StateMachineBehaviour.h"
#include "platform/core/Object.h"

class CharacterAnimatorController;

class CharacterAnimationStateTrigger : public engine::StateMachineBehaviour {
public:
    void BindFields(engine::StateMachineBehaviourFields& fields) override;
    void OnStateEnter(engine::AnimatorStateMachine& animator, const engine::AnimatorStateInfo& state,
                      engine::GameObject* animatedObject) override;
    void OnStateUpdate(engine::AnimatorStateMachine& animator, const engine::AnimatorStateInfo& state,
                       engine::GameObject* animatedObject) override;

    // Editor values.
    bool triggerOnEnter = false;
    bool triggerOnStateEnded = false;
    float stateTimeThreshold = 0.9f;

    // The controller found on the animated object, cached on first use.
    engine::Ref<CharacterAnimatorController> animatorController;
    bool isTriggered = false;

private:
    // Releases the cached controller, or the one found on the object; false when there is none.
    bool Release(engine::GameObject* animatedObject);
};
