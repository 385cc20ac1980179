#pragma once
// CanvasGroup: opacity and interaction for an object and everything below it.
// `alpha` multiplies down the tree (a group inside a half-transparent group at 0.5 shows at 0.25);
// `interactable` off disables every button below; `blocksRaycasts` off lets raycasts pass through the
// graphics below to whatever lies under them. `ignoreParentGroups` starts afresh from this group.
// A disabled group has no effect.
#include "platform/core/Component.h"

namespace engine {

class CanvasGroup : public Behaviour {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    void Serialize(Archive& ar) override;

    // The opacity that reaches this object: the product of the enabled groups on it and above it.
    static float EffectiveAlpha(const GameObject* go);
    // Every enabled group on and above the object allows interaction.
    static bool AllowsInteraction(const GameObject* go);
};

} // namespace engine
