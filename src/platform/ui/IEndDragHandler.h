#pragma once
// Told on the drag object when the pointer that dragged it goes up.
namespace engine {

class PointerEventData;

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& eventData) = 0;
};

} // namespace engine
