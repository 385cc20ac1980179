#pragma once
// ScenarioSequencer: the base of every scenario script. It decides when the opening begins (at once, or
// after the player starts the level), owns the cover overlay that each opening fades out, and hands over
// to the next scenario after an ending.
//
// It also holds the steps the seven scripts share, so that each script reads like its own step list:
// revealing the scene once the loading view has gone, listening for the player's symbol and starting the
// ending of its choice, the two ways of re-parenting, the per-frame waits and the closing hand-over.
#include <initializer_list>
#include <string>
#include <utility>

#include "gestures/GestureInputHandler.h"
#include "gestures/GestureManager.h"
#include "platform/core/Component.h"
#include "platform/core/ContentError.h"
#include "platform/core/Routine.h"
#include "platform/tween/Tween.h"

class CharacterAnimatorController;
class GestureOutputHandler;
class DialogueManager;
class TransitionScreen;
namespace Brightfen::Utility {
class Tweener;
}
namespace engine {
class CanvasGroup;
class GameObject;
class Transform;
} // namespace engine

namespace Quillora::Scenarios {

class ScenarioSequencer : public engine::Behaviour {
public:
    bool isFirstSequence = false;

    void Serialize(engine::Archive& ar) override;

protected:
    // Subclasses do their own preparations and call this last.
    void Start() override;
    virtual engine::Routine BeginSequence() = 0;
    virtual engine::Routine ChoiceOneSequence() = 0;
    virtual engine::Routine ChoiceTwoSequence() = 0;

    engine::Routine LoadNextScenario();
    engine::Tween FadeOut();

    engine::Ref<engine::CanvasGroup> canvasGroup;
    float fadeInDuration = 0.3f;
    float fadeOutDuration = 0.5f;

    // ---- Steps the scenario scripts share ----

    // How messages name this script: "ScenarioSequence_1A on 'Scenario_1A'".
    std::string Describe() const;
    // The script's class name, set by each script's constructor.
    const char* scriptName = "ScenarioSequencer";

    // The opening's common beginning: if there is a loading screen, wait until its view has gone; then
    // fade the cover out and wait for it.
    engine::Routine RevealScene();
    // The ending's common close: wait `endingDuration`, then hand over and wait for the hand-over.
    engine::Routine HandOver(float endingDuration);

    // Adds `handler` to the scene's recognition event, when the scene has a gesture manager.
    template <class T> void ListenForRecognition(void (T::*handler)(GestureResult)) {
        if (GestureInputHandler* input = SceneInputHandler())
            input->OnRecognizedEvent.Add(static_cast<T*>(this), handler);
    }
    template <class T> void StopListeningForRecognition(void (T::*handler)(GestureResult)) {
        if (GestureInputHandler* input = SceneInputHandler())
            input->OnRecognizedEvent.Remove(static_cast<T*>(this), handler);
    }
    // The ending of a recognised symbol: result index 0 starts ChoiceOneSequence, 1 ChoiceTwoSequence,
    // any other index starts nothing. The ending started is logged, so a play can be checked afterwards.
    void StartChoice(const GestureResult& result);

    // The scene's shared pieces; a script that needs one where the scene has none is a content error.
    GestureManager& Gestures() const;
    DialogueManager& Dialogue() const;
    TransitionScreen& Transition() const;

    // Re-parenting. Keeping the local placement: the local position, rotation and scale numbers stay and
    // are from then on relative to `parent`. Keeping the world placement: the object does not move.
    static void PlaceUnderKeepingLocal(engine::Transform& item, engine::Transform& parent);
    static void PlaceUnderKeepingWorld(engine::Transform& item, engine::Transform& parent);
    // World position and rotation of `place`.
    static void PlaceAt(engine::Transform& object, const engine::Transform& place);
    // Camera objects and other things switched on and off.
    static void SetActive(const engine::Ref<engine::GameObject>& object, bool active);

    // Waits, each tested now and then once per frame. Each ends when its condition holds, or when what
    // it waits on has been destroyed; the step after it asks Gone, which writes one error line naming the
    // scene, the script and the field when it has, so the script stops there instead of using it:
    //   co_await WaitForTweener(leashTweener);
    //   if (Gone(leashTweener, "leashTweener")) co_return;
    // (Gone is a statement of its own: GCC 12 drops the whole routine when a co_await whose value is
    // used shares it with a co_return.) The waits take the script's own reference fields and hold only
    // their address: a predicate that owns a reference would be a non-trivial temporary in the co_await
    // expression, which our compiler can destroy twice when the wait is already over.
    static auto WaitForAnimation(const engine::Ref<CharacterAnimatorController>& character);
    static auto WaitForDialogue();
    static auto WaitForDrawingClosed();
    static auto WaitForTweener(const engine::Ref<Brightfen::Utility::Tweener>& tweener);
    // True, after the stop line "error: <scene>: <script>: <field> was destroyed while the script waited
    // on it; the script stops here", when `field` has gone.
    template <class T> bool Gone(const engine::Ref<T>& field, const char* name) const {
        if (field) return false;
        ReportStopped(name);
        return true;
    }
    // The same for the scene's dialogue and gesture managers.
    bool DialogueGone() const;
    bool GesturesGone() const;

    // The item the output handler made for the recognised symbol; none is a content error (the set's
    // symbol has no row, or its row has no template).
    engine::Ref<engine::GameObject> RecognisedItem(const GestureOutputHandler* outputHandler) const;

    // Plays a sound the scene shows (content/Audio/Sounds/<name>.json: the door, a bark, the hammer...) and
    // writes the debug line "<script>: sound '<name>' starts in frame <N>", by which a run's WAV can be
    // checked (the sound begins at sample 800 x (N - 1) at 60 frames a second). Nothing plays without an
    // audio system.
    void PlaySound(const char* name) const;
    // The same `delay` seconds from now, beside whatever the script does meanwhile: for a sound whose
    // moment comes inside an animation (the hammer's blow lands partway through its swing).
    void PlaySoundAfter(const char* name, float delay);

    // Start-up check of the references a script uses without testing them: each pair is a field name
    // and whether the field is set. The first unset one is a content error naming it.
    void Require(std::initializer_list<std::pair<const char*, bool>> fields) const;

private:
    engine::Routine DelayedSound(const char* name, float delay);
    void ReportStopped(const char* what) const;
    void FadeIn();
    engine::Tween FadeOverlay(float target, float duration);
    engine::CanvasGroup& Overlay() const;
    static GestureInputHandler* SceneInputHandler();
};

} // namespace Quillora::Scenarios

// The wait helpers need the full types; they stay inline so each wait is one predicate object.
#include "dialogue/CharacterAnimatorController.h"
#include "dialogue/DialogueManager.h"
#include "motion/Tweener.h"

namespace Quillora::Scenarios {

inline auto ScenarioSequencer::WaitForAnimation(const engine::Ref<CharacterAnimatorController>& character) {
    return engine::WaitUntil([c = &character] { return !*c || !(*c)->IsWaitingForAnimation(); });
}
inline auto ScenarioSequencer::WaitForDialogue() {
    return engine::WaitUntil(
        [] { return !DialogueManager::Instance() || !DialogueManager::Instance()->IsShowingDialogue(); });
}
inline auto ScenarioSequencer::WaitForDrawingClosed() {
    return engine::WaitUntil(
        [] { return !GestureManager::Instance() || !GestureManager::Instance()->IsDrawing(); });
}
inline auto ScenarioSequencer::WaitForTweener(const engine::Ref<Brightfen::Utility::Tweener>& tweener) {
    return engine::WaitUntil([t = &tweener] { return !*t || (*t)->finishedTweening; });
}

} // namespace Quillora::Scenarios
