/*
 * Turns drag events into a stored, scaled movement that other components poll; ending the drag
 * zeroes it, so those readers stop turning.
 */
#include "motion/DragInput_UI.h"

#include "platform/serialize/Archive.h"
#include "platform/ui/PointerEventData.h"

void DragInput_UI::Serialize(engine::Archive& ar) {
    Behaviour::Serialize(ar);
    ar.Field("sensitivity", sensitivity);
}

void DragInput_UI::OnDrag(const engine::PointerEventData& eventData) {
    dragging_ = true;
    delta_ = eventData.delta * sensitivity;
}

void DragInput_UI::OnEndDrag(const engine::PointerEventData&) {
    dragging_ = false;
    delta_ = glm::vec2(0.0f);
}
