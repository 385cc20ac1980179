#include "flow/ScenarioSequencer.h"

#include "flow/LevelManager.h"
#include "platform/core/ContentError.h"
#include "platform/serialize/Archive.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiTweens.h"

namespace Quillora::Scenarios {

void ScenarioSequencer::Serialize(engine::Archive& ar) {
    Behaviour::Serialize(ar);
    ar.Field("isFirstSequence", isFirstSequence);
    ar.Field("canvasGroup", canvasGroup);
    ar.Field("fadeInDuration", fadeInDuration);
    ar.Field("fadeOutDuration", fadeOutDuration);
}

void ScenarioSequencer::Start() {
    if (isFirstSequence) {
        // A first scenario waits for the level to be started, so it cannot play without a level manager.
        if (!LevelManager::Instance)
            throw engine::ContentError("ScenarioSequencer on '" + GetName() +
                                       "': isFirstSequence is set but there is no LevelManager");
        LevelManager::Instance->LevelStartedEvent.Add(this, &ScenarioSequencer::FadeIn);
        return;
    }
    Overlay().alpha = 1.0f;
    StartRoutine(BeginSequence());
}

engine::CanvasGroup& ScenarioSequencer::Overlay() const {
    engine::CanvasGroup* group = canvasGroup.Get();
    if (!group) throw engine::ContentError("ScenarioSequencer on '" + GetName() + "' has no canvasGroup");
    return *group;
}

engine::Tween ScenarioSequencer::FadeOverlay(float target, float duration) {
    return engine::DOFade(&Overlay(), target, duration);
}

void ScenarioSequencer::FadeIn() {
    LevelManager::Instance->LevelStartedEvent.Remove(this, &ScenarioSequencer::FadeIn);
    engine::Ref<ScenarioSequencer> self(this);
    FadeOverlay(1.0f, fadeInDuration).OnComplete([self] {
        if (self) self->StartRoutine(self->BeginSequence());
    });
}

engine::Tween ScenarioSequencer::FadeOut() { return FadeOverlay(0.0f, fadeOutDuration); }

engine::Routine ScenarioSequencer::LoadNextScenario() {
    co_await engine::WaitSeconds(0.5f);
    if (LevelManager::Instance) LevelManager::Instance->NextScenario();
}

} // namespace Quillora::Scenarios
