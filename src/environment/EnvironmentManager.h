#pragma once
// EnvironmentManager: a scene's singleton with the same group operations as NPCManager over its own
// bystanders. A second one destroys its own object when created. Lives and dies with its scene.
#include <vector>

#include "environment/NPCAnimatorController.h"
#include "platform/core/Component.h"
#include "services/LiveInstance.h"

class EnvironmentManager : public engine::Behaviour {
public:
    // The live environment manager of the current runtime, or null once it has been destroyed.
    static EnvironmentManager* Instance() { return LiveInstance<EnvironmentManager>::Current(); }

    void SetNPCToLaugh();
    void SetNPCToLookAt(engine::Transform* lookAtTarget);
    void SetNPCToReactAtGF();

    void Serialize(engine::Archive& ar) override;

    // Editor value. An entry whose bystander has been destroyed is skipped.
    std::vector<engine::Ref<NPCAnimatorController>> npcAnimators;

protected:
    void Awake() override;
};
