#include "motion/Tweener.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/serialize/Archive.h"

namespace Brightfen::Utility {

using engine::Mathf;
using engine::Transform;

void Tweener::Serialize(engine::Archive& ar) {
    Behaviour::Serialize(ar);
    ar.Field("target", target);
    ar.Field("speed", speed);
    ar.Field("rotationSpeed", rotationSpeed);
    ar.Field("scaleSpeed", scaleSpeed);
    ar.Field("position", position);
    ar.Field("rotation", rotation);
    ar.Field("scaling", scaling);
    ar.Field("finishedTweening", finishedTweening);
    ar.Field("finishedRotating", finishedRotating);
    ar.Field("overrideSensitivity", overrideSensitivity);
    ar.Field("sensitivity", sensitivity);
}

void Tweener::UpdateTarget(Transform* newTarget) {
    target = newTarget;
    finishedTweening = false;
    finishedRotating = false;
}

void Tweener::UpdateTargetFromBinding(engine::Object* newTarget) {
    Transform* t = nullptr;
    if (auto* go = dynamic_cast<engine::GameObject*>(newTarget))
        t = go->transform();
    else if (auto* c = dynamic_cast<engine::Component*>(newTarget))
        t = c->transform();
    UpdateTarget(t);
}

void Tweener::Update() {
    Transform* goal = target.Get();
    if (!goal) return;
    Transform& self = *transform();
    const float dt = engine::Time::deltaTime;
    if (position) StepPosition(self, *goal, dt);
    if (rotation) StepRotation(self, *goal, dt);
    if (scaling) StepScale(self, *goal, dt);
}

void Tweener::StepPosition(Transform& self, const Transform& goal, float dt) {
    const float f = Mathf::Clamp01(dt * speed);
    const glm::vec3 p = self.position();
    const glm::vec3 q = goal.position();
    // A full step lands on q itself: p + (q - p) can round off it by a unit in the last place.
    self.SetPosition(f >= 1.0f ? q : p + (q - p) * f);
    // Read back: the world position goes through the parent chain and may round.
    const float d = glm::distance(self.position(), goal.position());
    const float threshold = overrideSensitivity ? sensitivity : DefaultArrivalDistance;
    finishedTweening = d < threshold;
}

void Tweener::StepRotation(Transform& self, const Transform& goal, float dt) {
    self.SetRotation(Mathf::Nlerp(self.rotation(), goal.rotation(), dt * rotationSpeed));
    const glm::quat a = self.rotation();
    const glm::quat b = goal.rotation();
    // |a.b| treats q and -q as the same rotation.
    const float c = std::min(std::abs(glm::dot(a, b)), 1.0f);
    // Near 1 the arc cosine is all rounding noise; anything this close is no turn at all.
    const float angle = c > 1.0f - 0.000001f ? 0.0f : 2.0f * std::acos(c) * 57.29578f;
    finishedRotating = angle <= ArrivalAngle;
}

void Tweener::StepScale(Transform& self, const Transform& goal, float dt) {
    const float f = Mathf::Clamp01(dt * scaleSpeed);
    const glm::vec3 s = self.localScale();
    const glm::vec3 t = goal.localScale();
    self.SetLocalScale(f >= 1.0f ? t : s + (t - s) * f);
}

} // namespace Brightfen::Utility
