/*
 * Passes each group reaction on to every bystander in the list, after the claim made at creation
 * has settled whether this instance stays. The list is filled from scene data by Serialize, and
 * each entry is tested before use.
 */
#include "environment/EnvironmentManager.h"

#include "platform/core/GameObject.h"
#include "platform/serialize/Archive.h"

void EnvironmentManager::Serialize(engine::Archive& ar) {
    Behaviour::Serialize(ar);
    ar.Field("npcAnimators", npcAnimators);
}

void EnvironmentManager::Awake() {
    if (!LiveInstance<EnvironmentManager>::Claim(*this)) engine::Object::Destroy(gameObject());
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
