#pragma once
// Utility: scene-wide helpers reached through `instance` (the most recently created one): switching
// the live child virtual camera, showing one child of a parent, and asking whether the first touch
// is over the interface or over a "DollBox" object.
//
// Pointer queries reuse one pointer record and one hit list; they are not re-entrant.
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RaycastResult.h"
#include "services/LiveInstance.h"

namespace engine {
class GameObject;
class Transform;
} // namespace engine

class Utility : public engine::Behaviour {
public:
    // The most recently created Utility of the current runtime, or null.
    static Utility* instance() { return LiveInstance<Utility>::Current(); }
    static constexpr const char* IgnoreTag = "IgnoreSomeRaycast";
    static constexpr const char* DollBoxTag = "DollBox";

    Utility();

    // The virtual camera on child `index` gets priority 11, those on the other children 10; a child
    // without one is logged and skipped.
    void ChangeVirtualCamera(engine::Transform* parent, int index);
    // The next camera switch blends over `seconds` (0 cuts) instead of the camera's or the brain's own
    // time; bound before ChangeVirtualCamera when one switch must differ. No brain on the main camera:
    // nothing to set.
    void SetNextCameraBlendTime(float seconds);
    // Child `index` active, every other child inactive.
    void DeactivateChildrenExceptIndex(engine::Transform* parent, int index);

    // Whether the first touch is over an interface object that counts: the first raycast hit not
    // tagged "IgnoreSomeRaycast" decides; hits that are all tagged so do not count. Without an event
    // system nothing is under the finger.
    bool CustomIsFingerOverUI();
    // The first interface hit tagged "DollBox" at the position the latest CustomIsFingerOverUI stored.
    engine::GameObject* CustomIsFingerOverObject();

    int FingerId() const { return fingerId; }

protected:
    void Awake() override;

private:
    int fingerId = -1;
    engine::PointerEventData pointer;
    std::vector<engine::RaycastResult> hit;
};
