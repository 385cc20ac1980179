/*
 * Carries a scenario script from its opening to the next scenario. Start either covers the scene
 * and begins at once, or waits for the level's start event and fades the cover in first; both
 * paths lead to BeginSequence. Scripts then use RevealScene to take the cover off, StartChoice to
 * turn a recognised symbol into one of two endings, and HandOver to wait and ask the level manager
 * to move on. The shared managers are looked up again at each use, because they can disappear
 * during a wait.
 */
#include "flow/ScenarioSequencer.h"

#include "flow/LevelManager.h"
#include "gestures/GestureOutputHandler.h"
#include "loading/LoadingScreen.h"
#include "loading/TransitionScreen.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/serialize/Archive.h"
#include "platform/tween/TweenRuntime.h"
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

std::string ScenarioSequencer::Describe() const {
    return std::string(scriptName) + " on '" + GetName() + "'";
}

void ScenarioSequencer::Start() {
    if (isFirstSequence) {
        // A first scenario waits for the level to be started, so it cannot play without a level manager.
        if (!LevelManager::Instance())
            throw engine::ContentError(*this,
                                       Describe() + ": isFirstSequence is set but there is no LevelManager");
        LevelManager::Instance()->LevelStartedEvent.Add(this, &ScenarioSequencer::FadeIn);
        return;
    }
    // The cover is opaque before the routine starts, so the scene stays hidden until a fade-out. A
    // first scenario leaves the cover alone until FadeIn, so a missing canvasGroup throws only
    // there.
    Overlay().alpha = 1.0f;
    StartRoutine(BeginSequence());
}

engine::CanvasGroup& ScenarioSequencer::Overlay() const {
    engine::CanvasGroup* group = canvasGroup.Get();
    if (!group) throw engine::ContentError(*this, Describe() + " has no canvasGroup");
    return *group;
}

engine::Tween ScenarioSequencer::FadeOverlay(float target, float duration) {
    return engine::DOFade(&Overlay(), target, duration);
}

void ScenarioSequencer::FadeIn() {
    // Unsubscribing first keeps a second LevelStartedEvent from beginning the sequence twice.
    LevelManager::Instance()->LevelStartedEvent.Remove(this, &ScenarioSequencer::FadeIn);
    // The tween can finish after this script is destroyed; the Ref then tests false and no
    // sequence starts.
    engine::Ref<ScenarioSequencer> self(this);
    FadeOverlay(1.0f, fadeInDuration).OnComplete([self] {
        if (self) self->StartRoutine(self->BeginSequence());
    });
}

engine::Tween ScenarioSequencer::FadeOut() {
    return FadeOverlay(0.0f, fadeOutDuration);
}

// Without a level manager the routine simply ends after its pause and the current scenario stays.
engine::Routine ScenarioSequencer::LoadNextScenario() {
    co_await engine::WaitSeconds(0.5f);
    if (LevelManager::Instance()) LevelManager::Instance()->NextScenario();
}

engine::Routine ScenarioSequencer::RevealScene() {
    if (LoadingScreen::Instance())
        co_await engine::WaitUntil([] {
            // Looked up afresh at each test, so a loading screen destroyed meanwhile ends the wait
            // instead of being read through an old pointer.
            const LoadingScreen* loading = LoadingScreen::Instance();
            return !loading || !loading->loadingScreen || !loading->loadingScreen->activeSelf();
        });
    co_await FadeOut();
}

// LoadNextScenario adds its own half second: HandOver(2.0f) asks for the next scenario after about
// 2.5 seconds.
engine::Routine ScenarioSequencer::HandOver(float endingDuration) {
    co_await engine::WaitSeconds(endingDuration);
    co_await StartRoutine(LoadNextScenario());
}

void ScenarioSequencer::StartChoice(const GestureResult& result) {
    // An index such as 2 leaves before the log line, so that line appears only when an ending is
    // started.
    if (result.Index != 0 && result.Index != 1) return;
    engine::Log::Write(engine::Log::Debug,
                       {Describe(), ": \"", result.GestureClass, "\" drawn, playing the ending of choice ",
                        result.Index == 0 ? "one" : "two"});
    if (result.Index == 0)
        StartRoutine(ChoiceOneSequence());
    else
        StartRoutine(ChoiceTwoSequence());
}

// Returns null where Gestures() would throw, so adding or removing a listener is skipped in a
// scene without a gesture manager.
GestureInputHandler* ScenarioSequencer::SceneInputHandler() {
    return GestureManager::Instance() ? GestureManager::Instance()->InputHandler() : nullptr;
}

GestureManager& ScenarioSequencer::Gestures() const {
    if (!GestureManager::Instance())
        throw engine::ContentError(*this, Describe() + ": the scene has no GestureManager");
    return *GestureManager::Instance();
}

DialogueManager& ScenarioSequencer::Dialogue() const {
    if (!DialogueManager::Instance())
        throw engine::ContentError(*this, Describe() + ": the scene has no DialogueManager");
    return *DialogueManager::Instance();
}

TransitionScreen& ScenarioSequencer::Transition() const {
    if (!TransitionScreen::Instance())
        throw engine::ContentError(*this, Describe() + ": the scene has no TransitionScreen");
    return *TransitionScreen::Instance();
}

// An item at local (1, 0, 0) put under an unrotated, unscaled parent at (5, 0, 0) jumps to world
// (6, 0, 0).
void ScenarioSequencer::PlaceUnderKeepingLocal(engine::Transform& item, engine::Transform& parent) {
    item.SetParent(&parent, false);
}

// With the same parent, an item at world (1, 0, 0) stays there and its local position becomes (-4,
// 0, 0).
void ScenarioSequencer::PlaceUnderKeepingWorld(engine::Transform& item, engine::Transform& parent) {
    item.SetParent(&parent, true);
}

void ScenarioSequencer::PlaceAt(engine::Transform& object, const engine::Transform& place) {
    object.SetPositionAndRotation(place.position(), place.rotation());
}

void ScenarioSequencer::SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

engine::Ref<engine::GameObject>
ScenarioSequencer::RecognisedItem(const GestureOutputHandler* outputHandler) const {
    if (!outputHandler) throw engine::ContentError(*this, Describe() + ": outputHandler is not set");
    engine::GameObject* item = outputHandler->CurrentItem();
    if (!item)
        throw engine::ContentError(
            *this, Describe() + ": the output handler on '" + outputHandler->GetName() +
                       "' made no item for the recognised symbol (no row or no itemTemplate)");
    return engine::Ref<engine::GameObject>(item);
}

void ScenarioSequencer::ReportStopped(const char* what) const {
    // A script whose object belongs to no scene is still reported, with "no scene" in place of the
    // name.
    const engine::Scene* scene = gameObject()->scene();
    engine::Log::Write({"error: ", scene ? scene->name() : std::string("no scene"), ": ", Describe(), ": ",
                        what, " was destroyed while the script waited on it; the script stops here"});
}

// Meant for right after WaitForDialogue, which also ends when the manager disappears: true tells
// the script to stop, false that the dialogue really finished.
bool ScenarioSequencer::DialogueGone() const {
    if (DialogueManager::Instance()) return false;
    ReportStopped("the scene's DialogueManager");
    return true;
}

bool ScenarioSequencer::GesturesGone() const {
    if (GestureManager::Instance()) return false;
    ReportStopped("the scene's GestureManager");
    return true;
}

void ScenarioSequencer::PlaySound(const char* name) const {
    engine::audio::AudioSystem* audio = engine::audio::AudioSystem::Current();
    if (!audio) return;
    audio->Play(name);
    engine::Log::Write(engine::Log::Debug, {Describe(), ": sound '", name, "' starts in frame ",
                                            std::to_string(engine::Time::frameCount)});
}

// Only the pointer is kept during the delay, not the text, so `name` must outlive the wait, as a
// string literal does.
void ScenarioSequencer::PlaySoundAfter(const char* name, float delay) {
    StartRoutine(DelayedSound(name, delay));
}

engine::Routine ScenarioSequencer::DelayedSound(const char* name, float delay) {
    co_await engine::WaitSeconds(delay);
    PlaySound(name);
}

// Checks in the order given and stops at the first unset field: with a set and both b and c unset,
// the error names only b.
void ScenarioSequencer::Require(std::initializer_list<std::pair<const char*, bool>> fields) const {
    for (const auto& [name, set] : fields)
        if (!set) throw engine::ContentError(*this, Describe() + ": " + name + " is not set");
}

} // namespace Quillora::Scenarios
