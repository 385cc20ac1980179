#pragma once
// EnvironmentManager: a scene's singleton with the same group operations as NPCManager over its own
// bystanders. A second one destroys its own object when created. Lives and dies with its scene.
#include <vector>

#include "environment/NPCAnimatorController.h"
#include "platform/core/Component.h"

class EnvironmentManager : public engine::Behaviour {
    static inline engine::Ref<EnvironmentManager> instance_;

public:
    // The live manager; read-only to everyone else. Tests false once that manager is destroyed.
    static inline const engine::Ref<EnvironmentManager>& Instance = instance_;

    void SetNPCToLaugh();
    void SetNPCToLookAt(engine::Transform* lookAtTarget);
    void SetNPCToReactAtGF();

    void Serialize(engine::Archive& ar) override;

    // Editor value. An entry whose bystander has been destroyed is skipped.
    std::vector<engine::Ref<NPCAnimatorController>> npcAnimators;

protected:
    void Awake() override;
};
