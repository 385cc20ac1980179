#pragma once
// FadingPanel: a panel shown by fading its canvas group in from transparent and closed by fading it out,
// raising OnViewReadyEvent when fully visible and OnViewClosedEvent when gone (then hidden).
// Show and Close return at once. A new Show or Close replaces a fade still running from an earlier call
// (that fade stops where it is and raises nothing): otherwise a Close's fade-out finishing during a newer
// Show would hide a panel that is meant to be up.
#include "platform/core/Component.h"
#include "platform/serialize/SceneEvent.h"
#include "platform/tween/Tween.h"

namespace engine {
class CanvasGroup;
}

class FadingPanel : public engine::Behaviour {
public:
    FadingPanel() = default;

    virtual void Show();
    virtual void Close();

    void Serialize(engine::Archive& ar) override;

    engine::SceneEvent OnViewReadyEvent;
    engine::SceneEvent OnViewClosedEvent;

    engine::Ref<engine::CanvasGroup> canvasGroup;
    float fadeDuration = 0.3f;

protected:
    engine::Tween FadeTo(float target);

private:
    engine::Tween fade_;
};
