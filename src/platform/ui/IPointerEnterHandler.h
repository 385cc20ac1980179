#pragma once
// Told when a pointer comes over this object or one of its children.
namespace engine {

class PointerEventData;

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(const PointerEventData& eventData) = 0;
};

} // namespace engine
