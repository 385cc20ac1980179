/*
 * Hands the event system pointer to the reference that eventSystem() reads back.
 */
#include "platform/ui/PointerEventData.h"

#include "platform/ui/EventSystem.h"

namespace engine {

PointerEventData::PointerEventData(EventSystem* eventSystem) : eventSystem_(eventSystem) {}

} // namespace engine
