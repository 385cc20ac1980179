#pragma once
// NPCManager: the bystanders of one scene; each group operation visits them in list order.
#include <vector>

#include "environment/NPCAnimatorController.h"
#include "platform/core/Component.h"

class NPCManager : public engine::Behaviour {
public:
    void SetNPCToLaugh();
    void SetNPCToLookAt(engine::Transform* lookAtTarget);
    void SetNPCToReactAtGF();

    void Serialize(engine::Archive& ar) override;

    // Editor value. An entry whose bystander has been destroyed is skipped.
    std::vector<engine::Ref<NPCAnimatorController>> npcAnimators;
};
