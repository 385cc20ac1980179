#pragma once
// ScreenToWorldPointFollower: a scene object that slides to a resting place when activated, follows
// the pointer in the world (at the depth of the stroke lines) while the player presses, goes back to
// rest while the pointer is over an interface control, and slides out when deactivated.
//
// States: Out (inactive) -> Activate -> sliding in -> resting (follows the pointer while pressed)
// -> over an interface control -> returning -> resting; Deactivate from any state -> sliding out -> Out.
// A release during a slide is not seen: the marker follows the pointer again once it may move, until
// the next release.
#include <glm/glm.hpp>

#include "platform/core/Application.h"
#include "platform/core/Component.h"
#include "platform/serialize/Archive.h"
#include "platform/tween/Tween.h"

namespace engine {
class Camera;
}

class ScreenToWorldPointFollower : public engine::Behaviour {
public:
    static constexpr float FollowDepth = 10.0f;

    void Activate();
    void Deactivate();

    void Serialize(engine::Archive& ar) override;

    // Editor values.
    glm::vec3 startingPoint{0.0f};
    glm::vec3 exitPoint{0.0f};
    float startingDuration = 0.3f;
    float idleDuration = 3.0f;

    // Where the marker is in its states, for tests and tools.
    bool CanMove() const { return canMove; }         // resting: it may follow the pointer
    bool IsActivated() const { return isActivated; } // following: pressed and not yet released
    bool IsIdle() const { return isIdle; }           // released since the last press
    engine::Camera* ScreenCamera() const { return screenCamera.Get(); } // the one it places itself with

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    // A slide to a local position that lets the marker move again when it ends.
    engine::Tween SlideToRest();

    float originalZPos = 0.0f;
    float elapsedIdleTime = 0.0f;
    bool canMove = false;
    bool isActivated = false;
    bool isIdle = false;
    engine::RuntimePlatform platform = engine::RuntimePlatform::LinuxPlayer;
    glm::vec3 virtualKeyPosition{0.0f};
    engine::Ref<engine::Camera> screenCamera;
    engine::Tween currentTween;
};
