/*
 * Awake claims the shared reference that the header exposes read-only, and the group calls then
 * forward to each live entry of npcAnimators as Serialize loaded it. An empty list makes them do
 * nothing.
 */
#include "environment/EnvironmentManager.h"

#include "platform/core/GameObject.h"
#include "platform/serialize/Archive.h"

void EnvironmentManager::Serialize(engine::Archive& ar) {
    Behaviour::Serialize(ar);
    ar.Field("npcAnimators", npcAnimators);
}

void EnvironmentManager::Awake() {
    // A reference left by a destroyed manager tests false, so the manager of a later scene can
    // take its place.
    if (instance_ && instance_.Get() != this) {
        engine::Object::Destroy(gameObject());
        return;
    }
    instance_ = this;
}

void EnvironmentManager::SetNPCToLaugh() {
    for (auto& npc : npcAnimators)
        if (npc) npc->SetToLaugh();
}

void EnvironmentManager::SetNPCToLookAt(engine::Transform* lookAtTarget) {
    for (auto& npc : npcAnimators)
        if (npc) npc->LookAtTarget(lookAtTarget);
}

void EnvironmentManager::SetNPCToReactAtGF() {
    for (auto& npc : npcAnimators)
        if (npc) npc->ReactToGf();
}
