#pragma once
// Told on the drag object in every frame in which the held pointer moves after the drag began.
namespace engine {

class PointerEventData;

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& eventData) = 0;
};

} // namespace engine
