#pragma once
// CameraBrain: sits on the main camera and poses it from the live virtual camera, in LateUpdate (so
// whatever moved the virtual cameras in Update, routines, tweens and animations has happened).
// When the live virtual camera changes, the camera travels from where it is to the new one with an
// ease in and out (position, rotation, field of view); a change in the middle of a blend starts the
// next blend from wherever the camera is. The first virtual camera after none cuts. With no live
// virtual camera the camera stays where it is.
// The blend's length, first that applies: the time given to SetNextBlendTime for this one switch, the
// new camera's own blendTime (when not negative), defaultBlendTime. 0 cuts; the style Cut cuts always.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class VirtualCamera;

class CameraBrain : public Behaviour {
public:
    enum class BlendStyle { Cut = 0, EaseInOut = 1, Linear = 2 };

    float defaultBlendTime = 2.0f; // seconds; 0 cuts
    BlendStyle defaultBlendStyle = BlendStyle::EaseInOut;

    VirtualCamera* activeVirtualCamera() const { return live_.Get(); }
    // True from the frame the camera starts travelling to a new virtual camera until it has arrived: the
    // view still moves, so screen points do not stay on the same world points.
    bool isBlending() const { return blending_; }
    // The next change of live camera blends over `seconds` (0 cuts), whatever the camera or the default
    // say; the switches after it are back to those. A negative time withdraws a pending one.
    void SetNextBlendTime(float seconds);
    // The length of the blend running now (0 when none).
    float currentBlendTime() const { return blending_ ? blendDuration_ : 0.0f; }
    // The brain on the main camera, or none.
    static CameraBrain* main();

    // Poses the camera now (LateUpdate calls it with the frame's time).
    void ManualUpdate(float dt);

    void Serialize(Archive& ar) override;

protected:
    void LateUpdate() override;

private:
    Ref<VirtualCamera> live_;
    bool hadLive_ = false;
    bool blending_ = false;
    float elapsed_ = 0.0f;
    float blendDuration_ = 0.0f;
    float nextBlendTime_ = -1.0f;
    glm::vec3 fromPosition_{0.0f};
    glm::quat fromRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    float fromFov_ = 60.0f;
};

} // namespace engine
