#pragma once
// LoadingScreen: the persistent cover of every scene change. Fades its view in, loads or reloads a scene
// behind it, reports the completed load, holds, fades out and hides. The first load after launch shows
// a progress bar driven by a fake progress; later loads show a plain white screen.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Routine.h"
#include "services/LiveInstance.h"

namespace engine {
class CanvasGroup;
class Image;
class AsyncOperation;
} // namespace engine

class LoadingScreen : public engine::Behaviour {
public:
    // The live loading screen of the current runtime, or null.
    static LoadingScreen* Instance() { return LiveInstance<LoadingScreen>::Current(); }

    void StartLoadingNewScene(const std::string& sceneToLoad, const std::string& previousSceneToUnload,
                              bool isSceneAdditive);
    void ReloadCurrentScene();
    void StartEmptyLoading();

    template <class T> void AddLoadingNewSceneCompletedListener(T* obj, void (T::*m)(std::string)) {
        LoadingNewSceneCompletedEvent.Add(obj, m);
    }
    template <class T> void RemoveLoadingNewSceneCompletedListener(T* obj, void (T::*m)(std::string)) {
        LoadingNewSceneCompletedEvent.Remove(obj, m);
    }
    engine::Event<std::string>::Token
    AddLoadingNewSceneCompletedListener(std::function<void(std::string)> f) {
        return LoadingNewSceneCompletedEvent.Add(std::move(f));
    }
    void RemoveLoadingNewSceneCompletedListener(engine::Event<std::string>::Token t) {
        LoadingNewSceneCompletedEvent.Remove(t);
    }
    engine::Event<>::Token AddViewClosedListener(std::function<void()> f) {
        return ViewClosedEvent.Add(std::move(f));
    }
    void RemoveViewClosedListener(engine::Event<>::Token t) { ViewClosedEvent.Remove(t); }

    void Serialize(engine::Archive& ar) override;

    // Editor values.
    engine::Ref<engine::GameObject> loadingScreen;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    float fadeDuration = 0.5f;
    float holdAfterCompleteDuration = 0.5f;
    bool displayProgressBar = false;
    engine::Ref<engine::Image> progressBar;
    // Seconds the bar takes from empty to full, not counting the wait for the real load in
    // between.
    float fakeProgressDuration = 1.0f;
    bool showProgressBarOnlyAtLaunch = true;
    engine::Ref<engine::GameObject> progressBarScreen;
    engine::Ref<engine::GameObject> whiteScreen;
    // Share of the bar, from 0 to 1, filled before waiting for the real load. At 0 the wait comes
    // first; at 1 nothing is left to fill after it.
    float fakePercentageLoaded = 0.5f;

    static inline const std::string LoadingScene = "Loading";
    // True when not created in the launch scene, and from the end of the first load or reload on.
    bool HasShownProgressBar() const { return hasShowProgressBar; }
    bool InProgressMode() const {
        return displayProgressBar || (showProgressBarOnlyAtLaunch && !hasShowProgressBar);
    }

protected:
    void Awake() override;

private:
    engine::Routine Fade(float targetValue, float duration);
    engine::Routine FakeProgress(std::shared_ptr<engine::AsyncOperation> op);
    engine::Routine LoadNewScene(std::string sceneToLoad, std::string previousSceneToUnload,
                                 bool isSceneAdditive, bool setNewSceneAsActiveScene);
    engine::Routine ReloadScene();
    engine::Routine EmptyLoad();
    void ResetBar();
    float Opacity() const;
    void SetOpacity(float a);

    engine::Event<std::string> LoadingNewSceneCompletedEvent;
    engine::Event<> ViewClosedEvent;
    bool hasShowProgressBar = false;
};
