#include "loading/FadeOnEnable.h"

#include <algorithm>

#include "platform/core/ContentError.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/serialize/Archive.h"
#include "platform/ui/CanvasGroup.h"

void FadeOnEnable::Serialize(engine::Archive& ar) {
    Behaviour::Serialize(ar);
    ar.Field("canvasGroup", canvasGroup);
    ar.Field("fadeDuration", fadeDuration);
    ar.Field("waitDuration", waitDuration);
    ar.Field("showOnlyOnceInLifetime", showOnlyOnceInLifetime);
}

void FadeOnEnable::OnEnable() {
    if (showOnlyOnceInLifetime && numberShown > 0) {
        gameObject()->SetActive(false);
        return;
    }
    StartRoutine(FadeOut());
}

// Switched off mid-fade (the object or just this component): the fade stops; the next enabling starts over.
void FadeOnEnable::OnDisable() {
    StopAllRoutines();
}

engine::Routine FadeOnEnable::FadeOut() {
    if (!canvasGroup)
        throw engine::ContentError(*this, "FadeOnEnable on '" + GetName() + "' has no canvasGroup");
    numberShown += 1;
    canvasGroup->alpha = 1.0f;
    float elapsed = 0.0f;
    co_await engine::WaitSeconds(waitDuration);
    while (elapsed < fadeDuration) {
        // Each step moves from the opacity written last frame, so the fade falls faster than linearly.
        float a = canvasGroup->alpha;
        canvasGroup->alpha = a + (0.0f - a) * std::clamp(elapsed / fadeDuration, 0.0f, 1.0f);
        elapsed += engine::Time::deltaTime;
        co_await engine::NextFrame();
    }
    canvasGroup->alpha = 0.0f;
    gameObject()->SetActive(false);
}
