#pragma once
// EventSystem: pointers over the interface. One per scene; when several are enabled the first one enabled
// is `current()` and the others wait (a line in the log says so).
//
// Each frame, in the Input phase right after the input state is read (the step InstallUi adds), the
// current event system raycasts every pointer and delivers, to components implementing the handler
// interfaces:
//   enter / exit    as the topmost hit changes (to the hit object and its parents that changed)
//   down            to the nearest object up from the hit with a down handler (else a click handler)
//   up, click       up to the pressed object; click only when released over that same object
//   begin / drag / end drag  to the nearest object up from the hit with a drag handler, once the held
//                   pointer has moved `pixelDragThreshold` pixels from the press; a drag of an object
//                   other than the pressed one cancels the click
// Fingers are pointers 0, 1, ... by finger id and exist from touch-down to touch-up; the mouse is pointer
// -1 (left button), processed on desktop platforms when no finger is down. The game asks about "the first
// touch" as pointer 0: on a desktop without touches the mouse answers for it, as it plays the first touch.
//
// Raycasts list every hit under a point, topmost first (see UiLayout for the order): graphics with
// raycastTarget on, active and enabled, under canvas groups that all block raycasts.
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Listing.h"
#include "platform/input/model/Input.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RaycastResult.h"
#include "platform/ui/UiLayout.h"

namespace engine {

class Runtime;

class EventSystem : public Behaviour {
public:
    int pixelDragThreshold = 10;

    ~EventSystem() override;
    void Serialize(Archive& ar) override;

    // The first enabled event system of the current runtime.
    static EventSystem* current();

    // One frame of pointer events; the interface frame step calls it on the current event system.
    void Process();

    // Whether pointer `pointerId` (-1 the mouse, 0.. fingers) is over an interface graphic that raycasts hit.
    bool IsPointerOverGameObject(int pointerId = -1) const;
    // Clears `results` and fills it with every hit under eventData.position, topmost first.
    void RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results);
    std::vector<RaycastResult> RaycastAll(glm::vec2 screenPoint);
    // The tracked state of a pointer, or null.
    const PointerEventData* GetPointer(int pointerId) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void ProcessPointer(PointerEventData& p, bool pressed, bool released, bool finger, bool canceled);
    void UpdateHover(PointerEventData& p, GameObject* hit);
    PointerEventData& FingerPointer(int fingerId);

    UiLayout layout_;
    std::vector<RaycastResult> hits_;
    PointerEventData mouse_;
    bool mouseTracked_ = false;
    bool touchesLastFrame_ = false;
    std::vector<std::unique_ptr<PointerEventData>> fingers_;
    std::vector<int> seenScratch_;
    std::vector<Touch> touchesScratch_;
    Listing<EventSystem> listing_;
};

} // namespace engine
