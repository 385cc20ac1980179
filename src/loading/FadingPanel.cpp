/*
 * Fades a canvas group through one tween handle, so starting a fade kills the one before it. Show
 * and Close first jump to the opposite opacity and activate the object, then raise their event
 * from the tween's completion.
 */
#include "loading/FadingPanel.h"

#include "platform/core/ContentError.h"
#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiTweens.h"

void FadingPanel::Serialize(engine::Archive& ar) {
    Behaviour::Serialize(ar);
    ar.Field("canvasGroup", canvasGroup);
    ar.Field("fadeDuration", fadeDuration);
    ar.Field("OnViewReadyEvent", OnViewReadyEvent);
    ar.Field("OnViewClosedEvent", OnViewClosedEvent);
}

engine::Tween FadingPanel::FadeTo(float target) {
    engine::CanvasGroup* group = canvasGroup.Get();
    if (!group) throw engine::ContentError(*this, "FadingPanel on '" + GetName() + "' has no canvasGroup");
    fade_.Kill(); // a stale or finished handle kills nothing
    fade_ = engine::DOFade(group, target, fadeDuration);
    return fade_;
}

void FadingPanel::Show() {
    if (canvasGroup) canvasGroup->alpha = 0.0f;
    gameObject()->SetActive(true);
    engine::Ref<FadingPanel> self(this);
    FadeTo(1.0f).OnComplete([self] {
        if (self) self->OnViewReadyEvent.Invoke();
    });
}

void FadingPanel::Close() {
    if (canvasGroup) canvasGroup->alpha = 1.0f;
    gameObject()->SetActive(true);
    engine::Ref<FadingPanel> self(this);
    FadeTo(0.0f).OnComplete([self] {
        if (!self) return;
        self->OnViewClosedEvent.Invoke();
        // A listener of the closed event may have destroyed the panel, so the reference is tested
        // again before the object is hidden.
        if (self) self->gameObject()->SetActive(false);
    });
}
