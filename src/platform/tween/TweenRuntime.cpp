/*
 * Connects the tween manager to the runtime's frame and builds tweens for transforms and plain
 * floats. Each transform shortcut captures the raw Transform pointer in a getter and a setter,
 * creates the tween on the current manager and hands it to BindTo. The liveness test added there
 * runs before either lambda, which keeps them from touching a destroyed transform. InstallTweens
 * has to run first, since TweenManager::Current() throws when no manager is installed.
 */
#include "platform/tween/TweenRuntime.h"

#include <memory>

#include "platform/core/Mathf.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"

namespace engine {
TweenManager& InstallTweens(Runtime& rt) {
    // Returning here also skips AddFrameStep; a second step would advance every tween twice per
    // frame.
    if (TweenManager* m = rt.Find<TweenManager>()) return *m;
    // The runtime releases the manager after its objects, so OnDestroy may still kill tweens.
    TweenManager& manager = rt.Install(std::make_unique<TweenManager>());
    rt.AddFrameStep(FramePhase::Tweens, [&manager](float dt) { manager.Update(dt); });
    return manager;
}

Tween BindTo(Tween t, const Object* target) {
    // The test captures the token, not the target, because it still runs after the target may be
    // gone.
    auto token = target->Token();
    return t.SetTarget(target, [token] { return token->alive; });
}

namespace {
TweenManager& M() {
    return TweenManager::Current();
}
} // namespace

Tween DOLocalMove(Transform* t, glm::vec3 end, float duration) {
    return BindTo(M().To<glm::vec3>([t] { return t->localPosition(); },
                                    [t](glm::vec3 v) { t->SetLocalPosition(v); }, end, duration),
                  t);
}

static Tween MoveAxis(Transform* t, int axis, float end, float duration) {
    return BindTo(M().To<float>([t, axis] { return t->localPosition()[axis]; },
                                [t, axis](float v) {
                                    // The position is read afresh on each update and one component
                                    // replaced, so X, Y and Z tweens can run on one transform
                                    // together without undoing each other.
                                    glm::vec3 p = t->localPosition();
                                    p[axis] = v;
                                    t->SetLocalPosition(p);
                                },
                                end, duration),
                  t);
}
Tween DOLocalMoveX(Transform* t, float end, float duration) {
    return MoveAxis(t, 0, end, duration);
}
Tween DOLocalMoveY(Transform* t, float end, float duration) {
    return MoveAxis(t, 1, end, duration);
}
Tween DOLocalMoveZ(Transform* t, float end, float duration) {
    return MoveAxis(t, 2, end, duration);
}

Tween DOMove(Transform* t, glm::vec3 end, float duration) {
    return BindTo(M().To<glm::vec3>([t] { return t->position(); }, [t](glm::vec3 v) { t->SetPosition(v); },
                                    end, duration),
                  t);
}

Tween DOScale(Transform* t, glm::vec3 end, float duration) {
    return BindTo(M().To<glm::vec3>([t] { return t->localScale(); },
                                    [t](glm::vec3 v) { t->SetLocalScale(v); }, end, duration),
                  t);
}

Tween DORotateQuaternion(Transform* t, glm::quat end, float duration) {
    return BindTo(M().To<glm::quat>([t] { return t->rotation(); }, [t](glm::quat q) { t->SetRotation(q); },
                                    end, duration),
                  t);
}

Tween DOLocalRotateQuaternion(Transform* t, glm::quat end, float duration) {
    return BindTo(M().To<glm::quat>([t] { return t->localRotation(); },
                                    [t](glm::quat q) { t->SetLocalRotation(q); }, end, duration),
                  t);
}

Tween DOLookAt(Transform* t, glm::vec3 target, float duration, glm::vec3 up) {
    // The direction is taken once, at the call: later movement of the transform or of the point
    // looked at does not change the end rotation.
    glm::vec3 dir = target - t->position();
    // The limit is on squared length, so it means closer than 1e-6 units. Such a short vector
    // gives no usable direction; the present rotation becomes the end value, and the tween still
    // runs its full duration.
    glm::quat end = glm::dot(dir, dir) < 1e-12f ? t->rotation() : Transform::LookRotation(dir, up);
    return DORotateQuaternion(t, end, duration);
}

Tween DOPunchScale(Transform* t, glm::vec3 punch, float duration, int vibrato, float elasticity) {
    return BindTo(M().Punch([t] { return t->localScale(); }, [t](glm::vec3 v) { t->SetLocalScale(v); }, punch,
                            duration, vibrato, elasticity),
                  t);
}

// The start is explicit, so there is no getter. Nothing is bound here either: whatever onValue
// captures must outlive the tween, unless the caller uses BindTo or kills it.
Tween DOFloat(float from, float to, float duration, std::function<void(float)> onValue) {
    return M().FromTo<float>(std::move(onValue), from, to, duration);
}

} // namespace engine
