/*
 * Mirrors a camera's pose onto this object: Awake settles the source or sets a waiting flag, and
 * Update resolves that flag before copying.
 */
#include "motion/FollowCameraTransform.h"

#include "platform/core/Transform.h"
#include "platform/graphics/scene/Camera.h"
#include "platform/serialize/Archive.h"

void FollowCameraTransform::Serialize(engine::Archive& ar) {
    Behaviour::Serialize(ar);
    ar.Field("targetCamTransform", targetCamTransform);
    ar.Field("canFollow", canFollow);
}

void FollowCameraTransform::Awake() {
    if (targetCamTransform) return;
    if (engine::Camera* cam = engine::Camera::main())
        targetCamTransform = cam->transform();
    else
        waitingForMainCamera_ = true;
}

void FollowCameraTransform::Update() {
    // While following is off the search for a main camera pauses too, and resumes with it.
    if (!canFollow) return;
    // Created before any main camera existed (one placed by a later template or scene): take the first that
    // comes.
    if (waitingForMainCamera_) {
        if (engine::Camera* cam = engine::Camera::main()) {
            targetCamTransform = cam->transform();
            waitingForMainCamera_ = false;
        }
    }
    // Read afresh each frame; with no target the object keeps its last pose.
    if (engine::Transform* cam = targetCamTransform.Get())
        transform()->SetPositionAndRotation(cam->position(), cam->rotation());
}
