/*
 * Fans a laugh, look-at or reaction request out to the bystanders in its list. It keeps no state
 * besides that list, so an empty one makes each call do nothing.
 */
#include "environment/NPCManager.h"

#include "platform/serialize/Archive.h"

void NPCManager::Serialize(engine::Archive& ar) {
    Behaviour::Serialize(ar);
    ar.Field("npcAnimators", npcAnimators);
}

void NPCManager::SetNPCToLaugh() {
    for (auto& npc : npcAnimators)
        if (npc) npc->SetToLaugh();
}

void NPCManager::SetNPCToLookAt(engine::Transform* lookAtTarget) {
    for (auto& npc : npcAnimators)
        if (npc) npc->LookAtTarget(lookAtTarget);
}

void NPCManager::SetNPCToReactAtGF() {
    for (auto& npc : npcAnimators)
        if (npc) npc->ReactToGf();
}
