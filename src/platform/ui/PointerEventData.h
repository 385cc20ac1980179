#pragma once
// PointerEventData: one pointer as the event system tracks it and hands it to handlers.
// Pointer ids: -1 the mouse (left button), 0, 1, ... the fingers by id. Positions in screen pixels,
// origin bottom-left; `delta` is the movement since the previous frame.
#include <glm/glm.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/ui/RaycastResult.h"

namespace engine {

class EventSystem;

class PointerEventData {
public:
    explicit PointerEventData(EventSystem* eventSystem = nullptr);

    int pointerId = -1;
    glm::vec2 position{0.0f};
    glm::vec2 delta{0.0f};
    glm::vec2 pressPosition{0.0f};
    Ref<GameObject> pointerEnter;    // topmost hit under the pointer
    Ref<GameObject> pointerPress;    // object that took the press (down or click handler)
    Ref<GameObject> rawPointerPress; // what was hit at the press
    Ref<GameObject> pointerDrag;     // object that takes drag events
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    bool dragging = false;
    bool eligibleForClick = false;
    bool useDragThreshold = true;
    bool pressed = false; // held down now
    int clickCount = 0;

    EventSystem* eventSystem() const { return eventSystem_.Get(); }
    bool IsPointerMoving() const { return delta.x != 0.0f || delta.y != 0.0f; }

private:
    Ref<EventSystem> eventSystem_;
};

} // namespace engine
