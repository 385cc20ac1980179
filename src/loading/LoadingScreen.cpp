/*
 * Runs each scene change as a coroutine: the public start methods launch one that fades the view
 * to opaque, does its work behind it, holds, fades back to transparent and switches the view off.
 * Awake must come first, since it decides whether the launch load is still ahead. That state sits
 * in hasShowProgressBar, which InProgressMode reads to pick the bar or the white screen; loads and
 * reloads set it only after their closing fade, which therefore still picks the screen they opened
 * with.
 */
#include "loading/LoadingScreen.h"

#include <algorithm>

#include "platform/core/Application.h"
#include "platform/core/ContentError.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/serialize/Archive.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"

using engine::NextFrame;
using engine::Routine;
using engine::Runtime;
using engine::WaitSeconds;

void LoadingScreen::Serialize(engine::Archive& ar) {
    Behaviour::Serialize(ar);
    ar.Field("loadingScreen", loadingScreen);
    ar.Field("canvasGroup", canvasGroup);
    ar.Field("fadeDuration", fadeDuration);
    ar.Field("holdAfterCompleteDuration", holdAfterCompleteDuration);
    ar.Field("displayProgressBar", displayProgressBar);
    ar.Field("progressBar", progressBar);
    ar.Field("fakeProgressDuration", fakeProgressDuration);
    ar.Field("showProgressBarOnlyAtLaunch", showProgressBarOnlyAtLaunch);
    ar.Field("progressBarScreen", progressBarScreen);
    ar.Field("whiteScreen", whiteScreen);
    ar.Field("fakePercentageLoaded", fakePercentageLoaded);
}

// Only the instance that wins the claim is kept across scene loads; a duplicate destroys its own
// object and returns before changing any settings.
void LoadingScreen::Awake() {
    if (!LiveInstance<LoadingScreen>::Claim(*this)) {
        engine::Object::Destroy(gameObject());
        return;
    }
    engine::GameObject::DontDestroyOnLoad(gameObject());
    // Under the launch-only option a serialized true is overridden, because it would keep
    // InProgressMode on for later loads as well.
    if (showProgressBarOnlyAtLaunch) displayProgressBar = false;
    engine::Scene* active = Runtime::Get().activeScene();
    // Created outside LoadingScene, or with no active scene, the screen counts as having shown its
    // bar already.
    hasShowProgressBar = !(active && active->name() == LoadingScene);
}

float LoadingScreen::Opacity() const {
    return canvasGroup->alpha;
}
void LoadingScreen::SetOpacity(float a) {
    if (canvasGroup) canvasGroup->alpha = a;
}

void LoadingScreen::ResetBar() {
    if (InProgressMode() && progressBar) progressBar->fillAmount = 0.0f;
}

void LoadingScreen::StartLoadingNewScene(const std::string& sceneToLoad,
                                         const std::string& previousSceneToUnload, bool isSceneAdditive) {
    StartRoutine(LoadNewScene(sceneToLoad, previousSceneToUnload, isSceneAdditive, false));
}

void LoadingScreen::ReloadCurrentScene() {
    StartRoutine(ReloadScene());
}
void LoadingScreen::StartEmptyLoading() {
    StartRoutine(EmptyLoad());
}

Routine LoadingScreen::Fade(float targetValue, float duration) {
    // Every load, reload and empty load begins with a fade, so the view's required parts are checked here.
    if (!loadingScreen)
        throw engine::ContentError(*this, "LoadingScreen on '" + GetName() + "' has no loadingScreen");
    if (!canvasGroup)
        throw engine::ContentError(*this, "LoadingScreen on '" + GetName() + "' has no canvasGroup");
    if (!loadingScreen->activeSelf()) loadingScreen->SetActive(true);
    bool progress = InProgressMode();
    if (whiteScreen) whiteScreen->SetActive(!progress);
    if (progressBarScreen) progressBarScreen->SetActive(progress);
    // A fade-in restarts from transparent whatever alpha was left behind, while a fade-out starts
    // from the current alpha. With target 1 and duration 0.5, opacity at t = 0.25 is 0.5.
    if (targetValue > 0.0f && canvasGroup) SetOpacity(0.0f);
    float start = Opacity();
    float t = 0.0f;
    while (t < duration) {
        SetOpacity(start + std::clamp(t / duration, 0.0f, 1.0f) * (targetValue - start));
        t += engine::Time::deltaTime;
        co_await NextFrame();
    }
    // The loop ends without writing the end value, and a zero duration skips it entirely, so the
    // target is set exactly here.
    SetOpacity(targetValue);
}

// With the default 1.0 and 0.5 the bar fills to half in 0.5 seconds, stands there until op is
// done, then fills the rest in another 0.5 seconds. A load that finishes early still waits for
// both halves.
Routine LoadingScreen::FakeProgress(std::shared_ptr<engine::AsyncOperation> op) {
    engine::Image* bar = progressBar.Get();
    if (!bar)
        throw engine::ContentError(*this, "LoadingScreen on '" + GetName() +
                                              "': progressBar is required in progress mode");
    float elapsed = 0.0f;
    while (elapsed < fakeProgressDuration * fakePercentageLoaded) {
        elapsed += engine::Time::deltaTime;
        if (progressBar) progressBar->fillAmount = elapsed / fakeProgressDuration;
        co_await NextFrame();
    }
    while (!op->isDone())
        co_await NextFrame();
    // The first loop can overshoot by part of a frame, so the second half restarts from the exact
    // mark.
    elapsed = fakeProgressDuration * fakePercentageLoaded;
    while (elapsed < fakeProgressDuration) {
        elapsed += engine::Time::deltaTime;
        if (progressBar) progressBar->fillAmount = elapsed / fakeProgressDuration;
        co_await NextFrame();
    }
}

// The names are taken by value because the coroutine runs on after the caller's strings may be
// gone.
Routine LoadingScreen::LoadNewScene(std::string sceneToLoad, std::string previousSceneToUnload,
                                    bool isSceneAdditive, bool setNewSceneAsActiveScene) {
    Runtime& rt = Runtime::Get();
    ResetBar();
    co_await StartRoutine(Fade(1.0f, fadeDuration));
    if (!previousSceneToUnload.empty()) {
        auto un = rt.UnloadSceneAsync(previousSceneToUnload);
        while (!un->isDone())
            co_await NextFrame();
    }
    engine::Scene* already = rt.GetSceneByName(sceneToLoad);
    // With nothing to load the completion is still raised, so listeners waiting for it are not
    // left hanging.
    if (sceneToLoad.empty() || (already && already->isLoaded())) {
        LoadingNewSceneCompletedEvent.Raise(sceneToLoad);
    } else {
        auto op = rt.LoadSceneAsync(sceneToLoad, isSceneAdditive ? engine::LoadSceneMode::Additive
                                                                 : engine::LoadSceneMode::Single);
        if (InProgressMode())
            co_await StartRoutine(FakeProgress(op));
        else
            while (!op->isDone())
                co_await NextFrame();
        if (setNewSceneAsActiveScene)
            if (engine::Scene* s = rt.GetSceneByName(sceneToLoad)) rt.SetActiveScene(s);
        // Raised before the hold and the fade-out, so listeners run while the cover is still
        // opaque.
        LoadingNewSceneCompletedEvent.Raise(sceneToLoad);
    }
    co_await WaitSeconds(holdAfterCompleteDuration);
    engine::Application::UnloadUnusedAssets();
    co_await StartRoutine(Fade(0.0f, fadeDuration));
    ViewClosedEvent.Raise();
    loadingScreen->SetActive(false);
    hasShowProgressBar = true;
}

Routine LoadingScreen::ReloadScene() {
    Runtime& rt = Runtime::Get();
    ResetBar();
    co_await StartRoutine(Fade(1.0f, fadeDuration));
    engine::Scene* active = rt.activeScene();
    if (!active) throw engine::ContentError(*this, "LoadingScreen: ReloadCurrentScene with no active scene");
    auto op = rt.LoadSceneAsync(active->buildIndex(), engine::LoadSceneMode::Single);
    if (InProgressMode())
        co_await StartRoutine(FakeProgress(op));
    else
        while (!op->isDone())
            co_await NextFrame();
    co_await WaitSeconds(holdAfterCompleteDuration);
    engine::Application::UnloadUnusedAssets();
    // Here completion follows the hold, unlike in LoadNewScene, and carries an empty name, so
    // listeners cannot tell from it which scene was reloaded.
    LoadingNewSceneCompletedEvent.Raise(std::string());
    co_await StartRoutine(Fade(0.0f, fadeDuration));
    ViewClosedEvent.Raise();
    loadingScreen->SetActive(false);
    hasShowProgressBar = true;
}

// Raises no completion and leaves hasShowProgressBar alone, so an empty load at launch does not
// use up the bar meant for the first real load.
Routine LoadingScreen::EmptyLoad() {
    co_await StartRoutine(Fade(1.0f, fadeDuration));
    co_await WaitSeconds(holdAfterCompleteDuration);
    co_await StartRoutine(Fade(0.0f, fadeDuration));
    ViewClosedEvent.Raise();
    loadingScreen->SetActive(false);
}
