#pragma once
// Told on the drag object when a held pointer has moved past the drag threshold.
namespace engine {

class PointerEventData;

class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& eventData) = 0;
};

} // namespace engine
