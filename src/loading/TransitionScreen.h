#pragma once
// TransitionScreen: a per-scene full-screen cover. Show(callback) fades it in and runs the callback
// once, in the frame the cover became opaque; with autoClose it closes itself after a delay. A Show while
// that close is pending cancels it: the new callback still runs once, and the cover closes after it.
#include <functional>

#include "loading/FadingPanel.h"
#include "services/LiveInstance.h"

class TransitionScreen : public FadingPanel {
public:
    // The live transition screen of the current runtime, or null.
    static TransitionScreen* Instance() { return LiveInstance<TransitionScreen>::Current(); }

    TransitionScreen() { fadeDuration = 0.3f; }

    using FadingPanel::Show;
    void Show(std::function<void()> callback);
    // Bound in scene data to the panel's own OnViewReadyEvent.
    void OnViewReady();

    void Serialize(engine::Archive& ar) override;

    bool autoClose = false;
    float autoCloseDelay = 0.5f;

protected:
    void Awake() override;

private:
    std::function<void()> onViewReadyDelegate;
};
