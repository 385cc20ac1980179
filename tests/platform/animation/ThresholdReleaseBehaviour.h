#pragma once
// Releases once, on entry or when the state's normalised time reaches a threshold (inclusive),
// the way the game's character trigger does; remembers the normalised time it released at.
#include "platform/animation/AnimatorStateInfo.h"
#include "platform/animation/StateMachineBehaviour.h"
#include "platform/animation/StateMachineBehaviourFields.h"

class ThresholdReleaseBehaviour : public engine::StateMachineBehaviour {
public:
    void BindFields(engine::StateMachineBehaviourFields& fields) override {
        fields.Field("triggerOnEnter", triggerOnEnter);
        fields.Field("triggerOnStateEnded", triggerOnStateEnded);
        fields.Field("stateTimeThreshold", stateTimeThreshold);
    }
    void OnStateEnter(engine::AnimatorStateMachine&, const engine::AnimatorStateInfo& s,
                      engine::GameObject*) override {
        if (triggerOnEnter && !isTriggered) Release(s.normalizedTime);
    }
    void OnStateUpdate(engine::AnimatorStateMachine&, const engine::AnimatorStateInfo& s,
                       engine::GameObject*) override {
        if (!triggerOnStateEnded || isTriggered) return;
        if (s.normalizedTime >= stateTimeThreshold) Release(s.normalizedTime);
    }

    bool triggerOnEnter = false;
    bool triggerOnStateEnded = false;
    float stateTimeThreshold = 0.9f;
    bool isTriggered = false;
    int releases = 0;
    float releasedAt = -1.0f;

private:
    void Release(float t) {
        isTriggered = true;
        ++releases;
        releasedAt = t;
    }
};
