#pragma once
// DragInput_UI: a drag receiver on an interface element. Each drag event leaves the pointer's
// movement since the previous event, times `sensitivity`, in `delta`; the end of the drag clears it.
// Between events `delta` keeps its last value, so a finger resting without lifting still reads as
// the last movement: the rotation controls that read it keep turning.
#include <glm/vec2.hpp>

#include "platform/core/Component.h"
#include "platform/ui/IDragHandler.h"
#include "platform/ui/IEndDragHandler.h"

class DragInput_UI : public engine::Behaviour, public engine::IDragHandler, public engine::IEndDragHandler {
public:
    float sensitivity = 0.1f;

    glm::vec2 delta() const { return delta_; }
    void SetDelta(glm::vec2 value) { delta_ = value; }
    bool dragging() const { return dragging_; }
    void SetDragging(bool value) { dragging_ = value; }
    float x() const { return delta_.x; }
    float y() const { return delta_.y; }

    void OnDrag(const engine::PointerEventData& eventData) override;
    void OnEndDrag(const engine::PointerEventData& eventData) override;

    void Serialize(engine::Archive& ar) override;

private:
    glm::vec2 delta_{0.0f};
    bool dragging_ = false;
};
