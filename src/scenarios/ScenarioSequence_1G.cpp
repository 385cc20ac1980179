/*
 * Plays the faceless girl's scene in one line, with no choice between endings. BeginSequence lets
 * her speak, moves her, plays a dialogue and opens the drawing; the completed face then closes the
 * drawing and starts ChoiceOneSequence directly. Each routine ends early if what it waited for has
 * gone.
 */
#include "scenarios/ScenarioSequence_1G.h"

#include "faceless/FacelessCharacterController.h"
#include "gestures/GestureDataSO.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/serialize/Archive.h"

namespace Quillora::Scenarios {

void ScenarioSequence_1G::Serialize(engine::Archive& ar) {
    ScenarioSequencer::Serialize(ar);
    ar.Field("dialogueID", dialogueID);
    ar.Field("endingDialogueID", endingDialogueID);
    ar.Field("endingDuration", endingDuration);
    ar.Field("scenarioCam", scenarioCam);
    ar.Field("endingCam", endingCam);
    ar.Field("drawCam", drawCam);
    ar.Field("gestureDataSO", gestureDataSO);
    ar.Field("facelessGirl", facelessGirl);
    ar.Field("girlStartPosition", girlStartPosition);
    ar.Field("girlEndPosition", girlEndPosition);
    ar.Field("girlAnimator", girlAnimator);
}

void ScenarioSequence_1G::Start() {
    Require({{"scenarioCam", bool(scenarioCam)},
             {"endingCam", bool(endingCam)},
             {"drawCam", bool(drawCam)},
             {"gestureDataSO", bool(gestureDataSO)},
             {"girlStartPosition", bool(girlStartPosition)},
             {"girlEndPosition", bool(girlEndPosition)},
             {"girlAnimator", bool(girlAnimator)}});
    // facelessGirl may be unset, as it is not among the required references; the ending hangs on
    // its event.
    if (facelessGirl) facelessGirl->OnFaceCompletedEvent.Add(this, &ScenarioSequence_1G::OnFaceCompleted);
    PlaceAt(*girlAnimator->transform(), *girlStartPosition);
    SetActive(scenarioCam, true);
    SetActive(drawCam, false);
    ScenarioSequencer::Start();
}

void ScenarioSequence_1G::OnFaceCompleted() {
    SetActive(drawCam, false);
    // Stopping comes before the ending is started, because the ending's first step is to wait for
    // the drawing to close.
    Gestures().StopDrawing();
    StartRoutine(ChoiceOneSequence());
}

engine::Routine ScenarioSequence_1G::BeginSequence() {
    girlAnimator->SetSpeechIndex(1);
    girlAnimator->ToggleSlowAnimation(true);
    co_await StartRoutine(RevealScene());

    girlAnimator->ToggleSlowAnimation(false);
    co_await WaitForAnimation(girlAnimator);
    if (Gone(girlAnimator, "girlAnimator")) co_return;

    SetActive(endingCam, true);
    // She is moved in the same step as the view changes, before the dialogue starts, so the
    // conversation plays with her already in place.
    PlaceAt(*girlAnimator->transform(), *girlEndPosition);
    Dialogue().StartConversation(dialogueID, true);
    co_await WaitForDialogue();
    if (DialogueGone()) co_return;

    Gestures().BeginDrawing(gestureDataSO, true);
    SetActive(drawCam, true);
}

engine::Routine ScenarioSequence_1G::ChoiceOneSequence() {
    co_await WaitForDrawingClosed();
    if (GesturesGone()) co_return;

    // The finished face stays in view for one second before the ending dialogue starts.
    co_await engine::WaitSeconds(1.0f);

    girlAnimator->SetSpeechIndex(0);
    Dialogue().StartConversation(endingDialogueID, true);
    co_await WaitForDialogue();
    if (DialogueGone()) co_return;

    // The hand-over is reached only after the ending dialogue is over, and it is given
    // endingDuration, 2 s by default.
    co_await StartRoutine(HandOver(endingDuration));
}

engine::Routine ScenarioSequence_1G::ChoiceTwoSequence() {
    Dialogue().StartConversation(endingDialogueID, true);
    co_await WaitForDialogue();
    if (DialogueGone()) co_return;

    co_await StartRoutine(HandOver(endingDuration));
}

} // namespace Quillora::Scenarios
