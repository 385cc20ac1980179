#pragma once
// Told when a pointer goes down and up over the same object (and no drag of another object took over).
namespace engine {

class PointerEventData;

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& eventData) = 0;
};

} // namespace engine
