/*
 * Each LateUpdate compares the highest virtual camera with the one held in live_; a change either
 * cuts or stores the current pose and field of view as a blend's start. The same call then writes
 * the live camera's pose, mixed with that start while blending_ is set, to this object's transform
 * and the Camera beside it, if any.
 */
#include "platform/graphics/scene/CameraBrain.h"

#include <algorithm>

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/graphics/scene/Camera.h"
#include "platform/graphics/scene/VirtualCamera.h"
#include "platform/serialize/Archive.h"

namespace engine {

void CameraBrain::LateUpdate() {
    ManualUpdate(Time::deltaTime);
}

void CameraBrain::ManualUpdate(float dt) {
    Camera* cam = GetComponent<Camera>();
    Transform* t = transform();
    VirtualCamera* live = VirtualCamera::Highest();
    if (live != live_.Get()) {
        float time = defaultBlendTime;
        if (live && live->blendTime >= 0.0f) time = live->blendTime;
        // Applied last, so it outranks both other times: with a default of 2, a camera's own 0.5
        // and a pending 0, time is 0 and the switch cuts.
        if (live && nextBlendTime_ >= 0.0f) time = nextBlendTime_;
        if (live) nextBlendTime_ = -1.0f; // used by this switch, whether it blends or cuts
        const bool canBlend = hadLive_ && defaultBlendStyle != BlendStyle::Cut && time > 0.0f;
        if (live && canBlend) {
            fromPosition_ = t->position();
            fromRotation_ = t->rotation();
            fromFov_ = cam ? cam->fieldOfView : live->fieldOfView;
            elapsed_ = 0.0f;
            blendDuration_ = time;
            blending_ = true;
        } else {
            blending_ = false;
        }
        live_ = live;
        if (live) hadLive_ = true;
    }
    if (!live) return;

    const Transform* lt = live->transform();
    glm::vec3 pos = lt->position();
    glm::quat rot = lt->rotation();
    float fov = live->fieldOfView;
    if (blending_) {
        elapsed_ += std::max(0.0f, dt);
        // The division is sound because a blend starts only with a time above 0.
        const float u = std::clamp(elapsed_ / blendDuration_, 0.0f, 1.0f);
        // The eased curve is flat at both ends: u = 0.25 gives 0.0625 * 2.5, about 0.156, while u
        // = 0.5 stays 0.5.
        const float e = defaultBlendStyle == BlendStyle::Linear ? u : u * u * (3.0f - 2.0f * u);
        pos = glm::mix(fromPosition_, pos, e);
        rot = glm::slerp(fromRotation_, rot, e);
        fov = fromFov_ + (fov - fromFov_) * e;
        if (u >= 1.0f) blending_ = false;
    }
    t->SetPositionAndRotation(pos, rot);
    if (cam) cam->fieldOfView = fov;
}

void CameraBrain::SetNextBlendTime(float seconds) {
    nextBlendTime_ = seconds < 0.0f ? -1.0f : seconds;
}

CameraBrain* CameraBrain::main() {
    Camera* cam = Camera::main();
    return cam ? cam->GetComponent<CameraBrain>() : nullptr;
}

void CameraBrain::Serialize(Archive& ar) {
    Behaviour::Serialize(ar);
    ar.Field("defaultBlendTime", defaultBlendTime);
    ar.Field("defaultBlendStyle", defaultBlendStyle);
}

} // namespace engine
