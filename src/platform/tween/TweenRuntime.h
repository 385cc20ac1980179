#pragma once
// The tween library as game code uses it inside a runtime: one manager per runtime, updated in the
// frame's tween step (after routines, before animators and LateUpdate: completion callbacks run
// there), shortcuts for transforms and plain floats, and `co_await tween` in routines.
//
// Tweens started on a transform are bound to it: once its object is destroyed they stop without
// touching it.
#include <functional>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Routine.h"
#include "platform/tween/TweenManager.h"

namespace engine {

class Runtime;
class Transform;
class Object;

// Installs the runtime's tween manager and adds its frame step; idempotent per runtime.
TweenManager& InstallTweens(Runtime& rt);

// Binds a tween to an object so it dies with it.
Tween BindTo(Tween t, const Object* target);

Tween DOLocalMove(Transform* t, glm::vec3 end, float duration);
Tween DOLocalMoveX(Transform* t, float end, float duration);
Tween DOLocalMoveY(Transform* t, float end, float duration);
Tween DOLocalMoveZ(Transform* t, float end, float duration);
Tween DOMove(Transform* t, glm::vec3 end, float duration);
Tween DOScale(Transform* t, glm::vec3 end, float duration);
Tween DORotateQuaternion(Transform* t, glm::quat end, float duration);
Tween DOLocalRotateQuaternion(Transform* t, glm::quat end, float duration);
// Turns the transform until its forward axis points at `target`, with `up` as the up direction.
Tween DOLookAt(Transform* t, glm::vec3 target, float duration, glm::vec3 up = glm::vec3(0, 1, 0));
Tween DOPunchScale(Transform* t, glm::vec3 punch, float duration, int vibrato = 10, float elasticity = 1.0f);
// A float from `from` to `to`; `onValue` gets every new value.
Tween DOFloat(float from, float to, float duration, std::function<void(float)> onValue);

// co_await tween: resumes once the tween has completed or been killed.
struct TweenAwaiter {
    Tween tween;
    bool await_ready() const { return !tween.IsActive(); }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) {
        auto& c = *h.promise().control;
        c.wait = RoutineControl::Wait::Until;
        c.pred = [](void* p) { return !static_cast<Tween*>(p)->IsActive(); };
        c.predCtx = &tween;
    }
    void await_resume() const noexcept {}
};
inline TweenAwaiter operator co_await(Tween t) {
    return TweenAwaiter{t};
}

} // namespace engine
