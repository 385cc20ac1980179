#include "loading/TransitionScreen.h"

#include "platform/core/GameObject.h"

void TransitionScreen::Serialize(engine::Archive& ar) {
    FadingPanel::Serialize(ar);
    ar.Field("autoClose", autoClose);
    ar.Field("autoCloseDelay", autoCloseDelay);
}

void TransitionScreen::Awake() {
    if (!LiveInstance<TransitionScreen>::Claim(*this)) {
        engine::Object::Destroy(gameObject());
        return;
    }
    gameObject()->SetActive(false);
}

void TransitionScreen::Show(std::function<void()> callback) {
    // A close still pending from the last time the cover was ready would cut this fade-in short and its
    // callback would never run; the new showing schedules its own close when it is ready.
    CancelInvoke("Close");
    onViewReadyDelegate = std::move(callback);
    FadingPanel::Show();
}

void TransitionScreen::OnViewReady() {
    if (autoClose) Invoke("Close", autoCloseDelay);
    if (onViewReadyDelegate) {
        // Cleared before it runs, so a callback that shows the screen again keeps its new callback.
        auto callback = std::move(onViewReadyDelegate);
        onViewReadyDelegate = nullptr;
        callback();
    }
}
