/*
 * Switches a scene object between tweened slides and following the pointer, with canMove as the
 * gate. A slide to rest opens the gate when it completes, and Deactivate closes it before sliding
 * out; while it is closed LateUpdate returns at once and reads no input. With the gate open,
 * LateUpdate handles presses first, then placement, then releases.
 */
#include "gestures/ScreenToWorldPointFollower.h"

#include "motion/Utility.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/graphics/scene/Camera.h"
#include "platform/input/model/Input.h"
#include "platform/tween/TweenRuntime.h"

void ScreenToWorldPointFollower::Serialize(engine::Archive& ar) {
    Behaviour::Serialize(ar);
    ar.Field("startingPoint", startingPoint);
    ar.Field("exitPoint", exitPoint);
    ar.Field("startingDuration", startingDuration);
    ar.Field("idleDuration", idleDuration);
}

void ScreenToWorldPointFollower::Awake() {
    originalZPos = transform()->position().z;
    screenCamera = engine::Camera::main();
    platform = engine::Application::platform();
}

engine::Tween ScreenToWorldPointFollower::SlideToRest() {
    // The callback tests a Ref instead of using this, so a slide that ends after the component is
    // gone does nothing.
    engine::Ref<ScreenToWorldPointFollower> self(this);
    return engine::DOLocalMove(transform(), startingPoint, startingDuration).OnComplete([self] {
        if (self) self->canMove = true;
    });
}

void ScreenToWorldPointFollower::Activate() {
    gameObject()->SetActive(true);
    // A slide out still running would hide the marker in the middle of the new phase.
    if (currentTween.IsActive()) currentTween.Kill(false);
    currentTween = SlideToRest();
}

void ScreenToWorldPointFollower::Deactivate() {
    // LateUpdate would otherwise keep placing the object while the tween moves it. The slide to
    // rest is killed next because its completion would set canMove again.
    canMove = false;
    if (currentTween.IsActive()) currentTween.Kill(false);
    engine::Ref<ScreenToWorldPointFollower> self(this);
    currentTween = engine::DOLocalMove(transform(), exitPoint, startingDuration).OnComplete([self] {
        if (self) self->gameObject()->SetActive(false);
    });
}

void ScreenToWorldPointFollower::LateUpdate() {
    if (!canMove) return;
    Utility* utility = Utility::instance();
    if (utility && utility->CustomIsFingerOverUI()) {
        canMove = false;
        currentTween = SlideToRest();
    } else if (engine::Input::GetMouseButtonDown(0)) {
        isActivated = true;
        isIdle = false;
        elapsedIdleTime = 0.0f;
    }
    if (isActivated) {
        const bool phone =
            platform == engine::RuntimePlatform::Android || platform == engine::RuntimePlatform::IPhonePlayer;
        if (phone) {
            // With no touch or button held, virtualKeyPosition keeps its last value and the marker
            // stays there.
            if (engine::Input::touchCount() > 0)
                virtualKeyPosition = glm::vec3(engine::Input::GetTouch(0).position, 0.0f);
        } else if (engine::Input::GetMouseButton(0)) {
            const glm::vec3 mouse = engine::Input::mousePosition();
            virtualKeyPosition = glm::vec3(mouse.x, mouse.y, 0.0f);
        }
        // The camera may come into the scene after the marker was created.
        if (!screenCamera) screenCamera = engine::Camera::main();
        if (engine::Camera* camera = screenCamera.Get())
            transform()->SetPosition(camera->ScreenToWorldPoint(
                glm::vec3(virtualKeyPosition.x, virtualKeyPosition.y, FollowDepth)));
    }
    // Tested after the placement, so the marker is still placed once on the frame of the release.
    if (engine::Input::GetMouseButtonUp(0)) {
        isActivated = false;
        isIdle = true;
    }
}
