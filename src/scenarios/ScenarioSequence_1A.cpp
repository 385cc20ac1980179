/*
 * Plays the scene as coroutines around one drawn gesture. Start checks the references, places the
 * mother and subscribes to recognition; BeginSequence then runs the opening and ends by opening
 * the drawing. The recognised gesture comes back through OnGestureRecognized, which starts a
 * choice routine, and both choices finish in HandOver. Routines resume long after they were
 * suspended, so they test whether the awaited object still exists before going on.
 */
#include "scenarios/ScenarioSequence_1A.h"

#include "gestures/GestureDataSO.h"
#include "gestures/GestureOutputHandler.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/graphics/scene/ParticleSystem.h"
#include "platform/serialize/Archive.h"

namespace Quillora::Scenarios {

using Brightfen::Utility::Tweener;

void ScenarioSequence_1A::Serialize(engine::Archive& ar) {
    ScenarioSequencer::Serialize(ar);
    ar.Field("dialogueID", dialogueID);
    ar.Field("endingDuration", endingDuration);
    ar.Field("scenarioCam", scenarioCam);
    ar.Field("scenarioCam2", scenarioCam2);
    ar.Field("drawCam", drawCam);
    ar.Field("gestureDataSO", gestureDataSO);
    ar.Field("outputHandler", outputHandler);
    ar.Field("momStartPosition", momStartPosition);
    ar.Field("momAnimator", momAnimator);
    ar.Field("doorTweener", doorTweener);
    ar.Field("doorSmashDelay", doorSmashDelay);
    ar.Field("doorSmokeDelay", doorSmokeDelay);
    ar.Field("tapeCam", tapeCam);
    ar.Field("tapeTweener", tapeTweener);
    ar.Field("tapeEndPosition", tapeEndPosition);
    ar.Field("cashPosition", cashPosition);
    ar.Field("heartParticle", heartParticle);
    ar.Field("angryParticle", angryParticle);
    ar.Field("sparkleParticle", sparkleParticle);
    ar.Field("smokeParticle", smokeParticle);
    ar.Field("sparkleWaitDuration", sparkleWaitDuration);
}

// The references are checked first because the lines below and the routines dereference them
// without further tests.
void ScenarioSequence_1A::Start() {
    Require({{"scenarioCam", bool(scenarioCam)},
             {"scenarioCam2", bool(scenarioCam2)},
             {"drawCam", bool(drawCam)},
             {"gestureDataSO", bool(gestureDataSO)},
             {"outputHandler", bool(outputHandler)},
             {"momStartPosition", bool(momStartPosition)},
             {"momAnimator", bool(momAnimator)},
             {"doorTweener", bool(doorTweener)},
             {"tapeCam", bool(tapeCam)},
             {"tapeTweener", bool(tapeTweener)},
             {"tapeEndPosition", bool(tapeEndPosition)},
             {"cashPosition", bool(cashPosition)},
             {"heartParticle", bool(heartParticle)},
             {"angryParticle", bool(angryParticle)},
             {"sparkleParticle", bool(sparkleParticle)},
             {"smokeParticle", bool(smokeParticle)}});
    // BeginSequence fetches this Tweener and uses it unchecked, so its absence is reported here,
    // before recognition is subscribed to.
    if (!momAnimator->GetComponent<Tweener>())
        throw engine::ContentError(*this, Describe() + ": the mother's object '" + momAnimator->GetName() +
                                              "' carries no Tweener");
    ListenForRecognition(&ScenarioSequence_1A::OnGestureRecognized);
    PlaceAt(*momAnimator->transform(), *momStartPosition);
    SetActive(scenarioCam, true);
    SetActive(drawCam, false);
    // Comes last so that the base class starts with the mother in place and the cameras set.
    ScenarioSequencer::Start();
}

// Must name the same handler that Start registered, so that recognition no longer calls into this
// object once it is destroyed.
void ScenarioSequence_1A::OnDestroy() {
    StopListeningForRecognition(&ScenarioSequence_1A::OnGestureRecognized);
}

// Drawing is stopped before the choice starts; both choice routines open by waiting until the
// drawing is closed.
void ScenarioSequence_1A::OnGestureRecognized(GestureResult gestureResult) {
    Gestures().StopDrawing();
    StartChoice(gestureResult);
    SetActive(drawCam, false);
}

engine::Routine ScenarioSequence_1A::BeginSequence() {
    momAnimator->SetSpeechIndex(1);
    momAnimator->ToggleSlowAnimation(true);
    co_await StartRoutine(RevealScene());

    momAnimator->ToggleSlowAnimation(false);
    Dialogue().StartConversation(dialogueID, false);
    doorTweener->SetEnabled(true);
    PlaySound("Door");
    SetActive(scenarioCam2, true);
    // The two delays add up from the moment the door starts moving: with the defaults of 0.5 s
    // each, smoke comes at 0.5 s and the mother sets off at 1.0 s.
    co_await engine::WaitSeconds(doorSmokeDelay);

    smokeParticle->Play();
    co_await engine::WaitSeconds(doorSmashDelay);

    momAnimator->GetComponent<Tweener>()->SetEnabled(true);
    co_await WaitForAnimation(momAnimator);
    // The mother may have been destroyed during the wait; ending here keeps the rest of the
    // routine from using her.
    if (Gone(momAnimator, "momAnimator")) co_return;

    Dialogue().NextConversation();
    co_await WaitForDialogue();
    if (DialogueGone()) co_return;

    // Drawing opens after the dialogue has finished. The routine then simply ends, and the scene
    // continues from OnGestureRecognized.
    Gestures().BeginDrawing(gestureDataSO, false);
    SetActive(drawCam, true);
    SetActive(scenarioCam2, false);
}

engine::Routine ScenarioSequence_1A::ChoiceOneSequence() {
    SetActive(tapeCam, true);
    co_await WaitForDrawingClosed();
    if (GesturesGone()) co_return;

    engine::Ref<engine::GameObject> item = RecognisedItem(outputHandler.Get());
    // As a child of the tape's tweener the item is carried along by its movement. The scale is set
    // after the change of parent, so 1 is relative to the tape.
    PlaceUnderKeepingLocal(*item->transform(), *tapeTweener->transform());
    item->transform()->SetLocalScale(glm::vec3(1.0f));
    item->SetActive(true);
    tapeTweener->SetEnabled(true);
    momAnimator->SetChoiceIndex(1);
    momAnimator->ToggleSlowAnimation(true);
    sparkleParticle->Play();
    // The tape is already moving during this pause, so the pause is part of the glide and not
    // added to it.
    co_await engine::WaitSeconds(sparkleWaitDuration);

    co_await WaitForTweener(tapeTweener);
    if (Gone(tapeTweener, "tapeTweener")) co_return;

    // The item keeps its local offset but now applies it to the end position, so it no longer
    // depends on the tape's object.
    PlaceUnderKeepingLocal(*item->transform(), *tapeEndPosition);
    momAnimator->ToggleSlowAnimation(false);
    angryParticle->Play();
    co_await WaitForAnimation(momAnimator);
    if (Gone(momAnimator, "momAnimator")) co_return;

    co_await StartRoutine(HandOver(endingDuration));
}

engine::Routine ScenarioSequence_1A::ChoiceTwoSequence() {
    SetActive(scenarioCam2, true);
    co_await WaitForDrawingClosed();
    if (GesturesGone()) co_return;

    momAnimator->SetChoiceIndex(2);
    engine::Ref<engine::GameObject> item = RecognisedItem(outputHandler.Get());
    // The item is placed and scaled 0.3 s before it is switched on, so it is already at the cash
    // position at that moment.
    PlaceUnderKeepingLocal(*item->transform(), *cashPosition);
    item->transform()->SetLocalScale(glm::vec3(1.0f));
    co_await engine::WaitSeconds(0.3f);

    item->SetActive(true);
    sparkleParticle->Play();
    // With the default wait of 0.5 s, the hearts start 0.8 s after the item was placed.
    co_await engine::WaitSeconds(sparkleWaitDuration);

    heartParticle->Play();
    co_await WaitForAnimation(momAnimator);
    if (Gone(momAnimator, "momAnimator")) co_return;

    co_await StartRoutine(HandOver(endingDuration));
}

} // namespace Quillora::Scenarios
