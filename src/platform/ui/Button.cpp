/*
 * Turns pointer events into a state tint and clicks. The pointer handlers keep two flags,
 * currentSelectionState derives the state from them and from IsInteractable on demand, and
 * RefreshTint writes the matching colour to the target graphic. LateUpdate repeats the refresh
 * because colours, canvas groups and the target can change without a pointer event.
 */
#include "platform/ui/Button.h"

#include "platform/core/Runtime.h"
#include "platform/serialize/Archive.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiModule.h"

namespace engine {

void Button::Serialize(Archive& ar) {
    Behaviour::Serialize(ar);
    ar.Field("interactable", interactable);
    ar.Field("targetGraphic", targetGraphic);
    ar.Field("normalColor", normalColor);
    ar.Field("highlightedColor", highlightedColor);
    ar.Field("pressedColor", pressedColor);
    ar.Field("disabledColor", disabledColor);
    ar.Field("onClick", onClick);
}

bool Button::IsInteractable() const {
    return interactable && CanvasGroup::AllowsInteraction(gameObject());
}

Button::SelectionState Button::currentSelectionState() const {
    // Order decides: disabled wins over both pointer flags. A press dragged off the button shows
    // Normal, and Pressed again on re-entry, since pointerDown_ stays set until the pointer goes
    // up.
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown_ && pointerInside_) return SelectionState::Pressed;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

Graphic* Button::TargetGraphic() const {
    if (Graphic* g = targetGraphic.Get()) return g;
    return GetComponent<Graphic>();
}

void Button::RefreshTint() {
    Graphic* target = TargetGraphic();
    // A graphic that is no longer the target goes back to white, or it would keep the last state's
    // colour. This comes before the null check so that losing the target resets it too.
    if (Graphic* old = tinted_.Get(); old && old != target) old->tint = glm::vec4(1.0f);
    tinted_ = Ref<Graphic>(target);
    if (!target) return;
    switch (currentSelectionState()) {
    case SelectionState::Normal:
        target->tint = normalColor;
        break;
    case SelectionState::Highlighted:
        target->tint = highlightedColor;
        break;
    case SelectionState::Pressed:
        target->tint = pressedColor;
        break;
    case SelectionState::Disabled:
        target->tint = disabledColor;
        break;
    }
}

void Button::OnPointerEnter(const PointerEventData&) {
    pointerInside_ = true;
    RefreshTint();
}

void Button::OnPointerExit(const PointerEventData&) {
    pointerInside_ = false;
    RefreshTint();
}

void Button::OnPointerDown(const PointerEventData&) {
    pointerDown_ = true;
    RefreshTint();
}

void Button::OnPointerUp(const PointerEventData&) {
    pointerDown_ = false;
    RefreshTint();
}

void Button::OnPointerClick(const PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    if (UiModule* ui = Runtime::FindInCurrent<UiModule>()) ui->buttonClicked.Raise(*this);
    // Interactability is not tested again, so onClick still runs when a buttonClicked listener has
    // just disabled the button.
    onClick.Invoke();
}

void Button::OnEnable() {
    RefreshTint();
}

void Button::OnDisable() {
    // Both flags are cleared so that a button enabled again does not start out highlighted or
    // pressed from an old pointer.
    pointerInside_ = false;
    pointerDown_ = false;
    if (Graphic* g = tinted_.Get()) g->tint = glm::vec4(1.0f);
}

void Button::LateUpdate() {
    RefreshTint();
}

} // namespace engine
