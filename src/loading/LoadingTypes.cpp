/*
 * Enters the loading components in the shared registry under string names, together with the
 * methods that can be called by name.
 */
#include "loading/LoadingTypes.h"

#include "loading/FadeOnEnable.h"
#include "loading/FadingPanel.h"
#include "loading/LoadingScreen.h"
#include "loading/TransitionScreen.h"
#include "platform/core/Registry.h"

void RegisterLoadingTypes() {
    auto& r = engine::Registry::Instance();
    r.Add<FadingPanel>("FadingPanel").Method("Show", &FadingPanel::Show).Method("Close", &FadingPanel::Close);
    // Show is overloaded in this class, so the cast selects the version without arguments that the
    // using declaration brings in from FadingPanel.
    r.Add<TransitionScreen>("TransitionScreen")
        .Base<FadingPanel>()
        .Method("OnViewReady", &TransitionScreen::OnViewReady)
        .Method("Show", static_cast<void (TransitionScreen::*)()>(&TransitionScreen::Show))
        .Method("Close", &TransitionScreen::Close);
    r.Add<LoadingScreen>("LoadingScreen")
        .Method("StartEmptyLoading", &LoadingScreen::StartEmptyLoading)
        .Method("ReloadCurrentScene", &LoadingScreen::ReloadCurrentScene);
    r.Add<FadeOnEnable>("FadeOnEnable");
}
