#pragma once
// Told, on the object that took the press, when that pointer goes up (wherever it is then).
namespace engine {

class PointerEventData;

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& eventData) = 0;
};

} // namespace engine
