/*
 * Ties the scene behaviours to the names that scene files use for them, through the one shared
 * registry. Two of them also expose methods by name, so scene data can call them.
 */
#include "behaviours/BehaviourTypes.h"

#include "behaviours/ActivateObjectsOnEnable.h"
#include "behaviours/DOYoyoMovementOnEnable.h"
#include "behaviours/EffectAudioTrigger.h"
#include "behaviours/HighlightBlinker.h"
#include "behaviours/SetParentOnCollided.h"
#include "behaviours/SetParentOnEnable.h"
#include "platform/core/Registry.h"

void RegisterBehaviourTypes() {
    auto& r = engine::Registry::Instance();
    // These strings are matched against scene data, so renaming a class or method in C++ must
    // leave them unchanged.
    r.Add<ActivateObjectsOnEnable>("ActivateObjectsOnEnable")
        .Method("ActivateObjects", &ActivateObjectsOnEnable::ActivateObjects)
        .Method("DeactivateObjects", &ActivateObjectsOnEnable::DeactivateObjects);
    r.Add<DOYoyoMovementOnEnable>("DOYoyoMovementOnEnable");
    r.Add<HighlightBlinker>("HighlightBlinker");
    r.Add<SetParentOnCollided>("SetParentOnCollided");
    r.Add<SetParentOnEnable>("SetParentOnEnable");
    r.Add<EffectAudioTrigger>("EffectAudioTrigger")
        .Method("PlayAudioEffect", &EffectAudioTrigger::PlayAudioEffect);
}
