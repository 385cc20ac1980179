/*
 * Mirrors its owner's enabling and disabling onto a list of objects. The automatic and the manual
 * entry points all end in SetAll, and activateManually silences only the automatic pair.
 */
#include "behaviours/ActivateObjectsOnEnable.h"

#include "platform/core/GameObject.h"
#include "platform/serialize/Archive.h"

void ActivateObjectsOnEnable::Serialize(engine::Archive& ar) {
    Behaviour::Serialize(ar);
    ar.Field("objects", objects);
    ar.Field("activateManually", activateManually);
}

// With activateManually set, enabling leaves the listed objects in whatever state they already
// had.
void ActivateObjectsOnEnable::OnEnable() {
    if (!activateManually) SetAll(true);
}

void ActivateObjectsOnEnable::OnDisable() {
    if (!activateManually) SetAll(false);
}

void ActivateObjectsOnEnable::ActivateObjects() {
    SetAll(true);
}

void ActivateObjectsOnEnable::DeactivateObjects() {
    SetAll(false);
}

void ActivateObjectsOnEnable::SetAll(bool active) {
    for (const auto& ref : objects)
        if (engine::GameObject* go = ref.Get()) go->SetActive(active);
}
