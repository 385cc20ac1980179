#pragma once
// NPCAnimatorController: drives one bystander - its "npcIndex" written once at creation, the "laugh" and
// "reactToGf" triggers, and a short look-at turn about the vertical axis.
#include "platform/animation/Animator.h"
#include "platform/core/Component.h"

namespace engine {
class Transform;
}

class NPCAnimatorController : public engine::Behaviour {
public:
    // Turns over `rotateDuration` seconds until the forward axis points at the target's horizontal
    // position (the bystander's own height is used), world up as up. The point is taken now; a turn
    // already running is not stopped, so a second call starts a second tween on the same rotation.
    void LookAtTarget(engine::Transform* target);
    void SetToLaugh();
    void ReactToGf();

    void Serialize(engine::Archive& ar) override;

    // Editor values.
    int npcIndex = 0;
    float rotateDuration = 0.5f;

    // The animator on this object, found when the component is created.
    engine::Ref<engine::Animator> animator;

protected:
    void Awake() override;

private:
    // Clear-then-set, so a trigger still pending counts as one new request. Without an animator the
    // request is dropped with a log line naming the bystander rather than crashing the scene.
    void Retrigger(int id, const char* what);

    const int AnimParam_NPCIndex = engine::Animator::StringToHash("npcIndex");
    const int AnimParam_Laugh = engine::Animator::StringToHash("laugh");
    const int AnimParam_ReactToGf = engine::Animator::StringToHash("reactToGf");
};
