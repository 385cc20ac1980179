#include "environment/EnvironmentTypes.h"

#include "environment/EnvironmentManager.h"
#include "environment/NPCAnimatorController.h"
#include "environment/NPCManager.h"
#include "platform/serialize/Registry.h"

void RegisterEnvironmentTypes() {
    auto& r = engine::Registry::Instance();
    r.Add<NPCAnimatorController>("NPCAnimatorController")
        .Method("SetToLaugh", &NPCAnimatorController::SetToLaugh)
        .Method("ReactToGf", &NPCAnimatorController::ReactToGf);
    r.Add<NPCManager>("NPCManager")
        .Method("SetNPCToLaugh", &NPCManager::SetNPCToLaugh)
        .Method("SetNPCToReactAtGF", &NPCManager::SetNPCToReactAtGF);
    r.Add<EnvironmentManager>("EnvironmentManager")
        .Method("SetNPCToLaugh", &EnvironmentManager::SetNPCToLaugh)
        .Method("SetNPCToReactAtGF", &EnvironmentManager::SetNPCToReactAtGF);
}
