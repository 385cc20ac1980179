/*
 * Turns and animates a single bystander on request. Awake finds the animator and hands it the
 * index from scene data; later laugh and reaction requests go through Retrigger, which tests that
 * same animator each time, while look-at turns go to the tween runtime and need no animator.
 */
#include "environment/NPCAnimatorController.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/serialize/Archive.h"
#include "platform/tween/TweenRuntime.h"

void NPCAnimatorController::Serialize(engine::Archive& ar) {
    Behaviour::Serialize(ar);
    ar.Field("npcIndex", npcIndex);
    ar.Field("rotateDuration", rotateDuration);
}

void NPCAnimatorController::Awake() {
    animator = GetComponent<engine::Animator>();
    // An animator still waiting for its controller has no parameters to write yet.
    if (animator && animator->controller()) animator->SetInteger(AnimParam_NPCIndex, npcIndex);
}

// A null target is logged and dropped here, so callers such as EnvironmentManager can pass theirs
// on unchecked.
void NPCAnimatorController::LookAtTarget(engine::Transform* target) {
    if (!target) {
        engine::Log::Write("NPCAnimatorController '" + gameObject()->name() +
                           "': LookAtTarget without a target");
        return;
    }
    // With the bystander at (0, 1, 0) and the target at (3, 5, 4), the point looked at is (3, 1,
    // 4), so the body never tilts up or down.
    const glm::vec3 own = transform()->position();
    const glm::vec3 at = target->position();
    // The bystander's own height keeps the turn about the vertical axis.
    engine::DOLookAt(transform(), glm::vec3(at.x, own.y, at.z), rotateDuration, glm::vec3(0.0f, 1.0f, 0.0f));
}

void NPCAnimatorController::SetToLaugh() {
    Retrigger(AnimParam_Laugh, "laugh");
}

void NPCAnimatorController::ReactToGf() {
    Retrigger(AnimParam_ReactToGf, "reactToGf");
}

void NPCAnimatorController::Retrigger(int id, const char* what) {
    if (!animator || !animator->controller()) {
        engine::Log::Write("NPCAnimatorController '" + gameObject()->name() +
                           "': no Animator with a controller on the object, \"" + what + "\" ignored");
        return;
    }
    animator->ResetTrigger(id);
    animator->SetTrigger(id);
}
