/*
 * Each Update advances both smoothers from the value they hold towards target's pose and writes
 * the result to obj. Obj's own pose is read only when SeedSmoothers copies it in. LateUpdate runs
 * the optional switch-off timer, and OnDisable moves target, not obj, back to the pose Awake
 * stored.
 */
#include "motion/SetOrientation.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/serialize/Archive.h"

void SetOrientation::Serialize(engine::Archive& ar) {
    Behaviour::Serialize(ar);
    ar.Field("obj", obj);
    ar.Field("target", target);
    ar.Field("positionSmoothers", positionSmoothers);
    ar.Field("rotationSmoothers", rotationSmoothers);
    ar.Field("autoDisable", autoDisable);
    ar.Field("autoDisableDuration", autoDisableDuration);
    ar.Field("resetTargetOnDisable", resetTargetOnDisable);
}

void SetOrientation::Awake() {
    if (engine::Transform* t = target.Get()) {
        savedStartPos = t->position();
        savedStartRot = t->rotation();
        hasSavedPose = true;
    }
}

void SetOrientation::OnEnable() {
    SeedSmoothers();
}

void SetOrientation::Start() {
    // Seeds again so that smoothing begins from obj's pose at this moment, whatever moved it since
    // the last seeding.
    SeedSmoothers();
}

// Only the values: the smoothers keep the velocities they had, so a re-enabled follower resumes
// with its old momentum.
void SetOrientation::SeedSmoothers() {
    if (engine::Transform* o = obj.Get()) {
        positionSmoothers.SetCurrent(o->position());
        rotationSmoothers.SetCurrent(o->rotation());
    }
}

void SetOrientation::Update() {
    engine::Transform* o = obj.Get();
    engine::Transform* t = target.Get();
    if (!o || !t) return;
    o->SetPosition(positionSmoothers.Dampen(t->position()));
    const glm::quat q = rotationSmoothers.Dampen(t->rotation());
    const float length = glm::length(q);
    // A result of (0, 0, 0, 0.5) is scaled to (0, 0, 0, 1); dividing by a length near zero would
    // give huge or undefined components.
    if (length > 1e-6f) o->SetRotation(q / length);
}

void SetOrientation::LateUpdate() {
    if (!autoDisable) return;
    timer += engine::Time::deltaTime;
    // With a duration of 2 and frames of 0.5 s, the fourth LateUpdate switches it off; zeroing the
    // timer gives the next run its full duration.
    if (timer >= autoDisableDuration) {
        SetEnabled(false);
        timer = 0.0f;
    }
}

void SetOrientation::OnDisable() {
    engine::Transform* t = target.Get();
    if (t && resetTargetOnDisable && hasSavedPose) t->SetPositionAndRotation(savedStartPos, savedStartRot);
}

void SetOrientation::DirectChange() {
    engine::Transform* o = obj.Get();
    engine::Transform* t = target.Get();
    if (o && t) o->SetPositionAndRotation(t->position(), t->rotation());
}
