#pragma once
// Told when a pointer leaves this object and its children (or lifts, for a finger).
namespace engine {

class PointerEventData;

class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(const PointerEventData& eventData) = 0;
};

} // namespace engine
