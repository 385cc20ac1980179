/*
 * Detaches the object on enabling by giving it no parent.
 */
#include "behaviours/SetParentOnEnable.h"

#include "platform/core/Transform.h"

void SetParentOnEnable::OnEnable() {
    transform()->SetParent(nullptr, true);
}
