/*
 * Binds the names used in scene data to the environment's component classes and to the methods
 * that data may call on them. The strings are the contract with the scene files, so renaming one
 * here means changing the content too.
 */
#include "environment/EnvironmentTypes.h"

#include "environment/EnvironmentManager.h"
#include "environment/NPCAnimatorController.h"
#include "environment/NPCManager.h"
#include "platform/core/Registry.h"

void RegisterEnvironmentTypes() {
    auto& r = engine::Registry::Instance();
    // LookAtTarget is not listed, so scene data turns bystanders through the managers'
    // SetNPCToLookAt.
    r.Add<NPCAnimatorController>("NPCAnimatorController")
        .Method("SetToLaugh", &NPCAnimatorController::SetToLaugh)
        .Method("ReactToGf", &NPCAnimatorController::ReactToGf);
    r.Add<NPCManager>("NPCManager")
        .Method("SetNPCToLaugh", &NPCManager::SetNPCToLaugh)
        .Method("SetNPCToLookAt", &NPCManager::SetNPCToLookAt)
        .Method("SetNPCToReactAtGF", &NPCManager::SetNPCToReactAtGF);
    // No code calls the environment manager: scene data is its only way in, the look-at target included.
    r.Add<EnvironmentManager>("EnvironmentManager")
        .Method("SetNPCToLaugh", &EnvironmentManager::SetNPCToLaugh)
        .Method("SetNPCToLookAt", &EnvironmentManager::SetNPCToLookAt)
        .Method("SetNPCToReactAtGF", &EnvironmentManager::SetNPCToReactAtGF);
}
