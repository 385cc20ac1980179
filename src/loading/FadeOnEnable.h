#pragma once
// FadeOnEnable: every time its object is enabled, shows its canvas group opaque, waits, fades it out and
// deactivates the object; optionally only the first time in its life.
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace engine {
class CanvasGroup;
}

class FadeOnEnable : public engine::Behaviour {
public:
    void Serialize(engine::Archive& ar) override;

    engine::Ref<engine::CanvasGroup> canvasGroup;
    float fadeDuration = 0.5f;
    float waitDuration = 2.0f;
    bool showOnlyOnceInLifetime = false;

    // How many times the fade has started since the component was created.
    int NumberShown() const { return numberShown; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine FadeOut();
    int numberShown = 0;
};
