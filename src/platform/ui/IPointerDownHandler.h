#pragma once
// Told when a pointer goes down over this object; the nearest handler up the parents gets it.
namespace engine {

class PointerEventData;

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& eventData) = 0;
};

} // namespace engine
