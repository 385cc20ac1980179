/*
 * Combines the enabled groups met on the way from an object up to its root: opacities multiply,
 * while one group with interaction off is enough to refuse it. Nothing is cached, so a changed
 * setting counts at the next call.
 */
#include "platform/ui/CanvasGroup.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/serialize/Archive.h"

namespace engine {

void CanvasGroup::Serialize(Archive& ar) {
    Behaviour::Serialize(ar);
    ar.Field("alpha", alpha);
    ar.Field("interactable", interactable);
    ar.Field("blocksRaycasts", blocksRaycasts);
    ar.Field("ignoreParentGroups", ignoreParentGroups);
}

float CanvasGroup::EffectiveAlpha(const GameObject* go) {
    float a = 1.0f;
    for (const Transform* t = go->transform(); t; t = t->parent()) {
        const auto* g = t->gameObject()->GetComponent<CanvasGroup>();
        if (!g || !g->enabled()) continue;
        // Clamped per group: an alpha of 2 under a 0.5 group gives 0.5, not 1.
        a *= std::clamp(g->alpha, 0.0f, 1.0f);
        if (g->ignoreParentGroups) break;
    }
    return a;
}

bool CanvasGroup::AllowsInteraction(const GameObject* go) {
    for (const Transform* t = go->transform(); t; t = t->parent()) {
        const auto* g = t->gameObject()->GetComponent<CanvasGroup>();
        if (!g || !g->enabled()) continue;
        // Tested before ignoreParentGroups, which cuts off only the groups above this one.
        if (!g->interactable) return false;
        if (g->ignoreParentGroups) break;
    }
    return true;
}

} // namespace engine
