/*
 * Runs the dog scene as a chain of coroutines split by the player's drawing. BeginSequence plays
 * the opening and opens the drawing; OnGestureRecognized closes it and starts the matching choice.
 * In both choices the recognised item is hung under a tweener that carries it, then moved to a
 * fixed end point before HandOver closes the scene. After waits on an object, the routines check
 * that it still exists.
 */
#include "scenarios/ScenarioSequence_1B.h"

#include "gestures/GestureDataSO.h"
#include "gestures/GestureOutputHandler.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/graphics/scene/ParticleSystem.h"
#include "platform/serialize/Archive.h"

namespace Quillora::Scenarios {

void ScenarioSequence_1B::Serialize(engine::Archive& ar) {
    ScenarioSequencer::Serialize(ar);
    ar.Field("dialogueID", dialogueID);
    ar.Field("endingDuration", endingDuration);
    ar.Field("scenarioCam", scenarioCam);
    ar.Field("drawCam", drawCam);
    ar.Field("gestureDataSO", gestureDataSO);
    ar.Field("outputHandler", outputHandler);
    ar.Field("dogCam", dogCam);
    ar.Field("dogStartPosition", dogStartPosition);
    ar.Field("dogAnimator", dogAnimator);
    ar.Field("barkDelay", barkDelay);
    ar.Field("pulledDuration", pulledDuration);
    ar.Field("leashTweener", leashTweener);
    ar.Field("leashEndPosition", leashEndPosition);
    ar.Field("leashEndPosition2", leashEndPosition2);
    ar.Field("meatTweener", meatTweener);
    ar.Field("meatEndPosition", meatEndPosition);
    ar.Field("heartParticle", heartParticle);
    ar.Field("sparkleParticle", sparkleParticle);
    ar.Field("sparkleWaitDuration", sparkleWaitDuration);
}

// Checks the references up front, since the routines use them directly. Placement and camera
// states follow, and the base class starts last, on a scene that is ready.
void ScenarioSequence_1B::Start() {
    Require({{"scenarioCam", bool(scenarioCam)},
             {"drawCam", bool(drawCam)},
             {"gestureDataSO", bool(gestureDataSO)},
             {"outputHandler", bool(outputHandler)},
             {"dogCam", bool(dogCam)},
             {"dogStartPosition", bool(dogStartPosition)},
             {"dogAnimator", bool(dogAnimator)},
             {"leashTweener", bool(leashTweener)},
             {"leashEndPosition", bool(leashEndPosition)},
             {"leashEndPosition2", bool(leashEndPosition2)},
             {"meatTweener", bool(meatTweener)},
             {"meatEndPosition", bool(meatEndPosition)},
             {"heartParticle", bool(heartParticle)},
             {"sparkleParticle", bool(sparkleParticle)}});
    ListenForRecognition(&ScenarioSequence_1B::OnGestureRecognized);
    PlaceAt(*dogAnimator->transform(), *dogStartPosition);
    SetActive(scenarioCam, true);
    SetActive(drawCam, false);
    ScenarioSequencer::Start();
}

void ScenarioSequence_1B::OnGestureRecognized(GestureResult gestureResult) {
    // Closing the drawing comes first because the choice started on the next line waits for
    // exactly that.
    Gestures().StopDrawing();
    StartChoice(gestureResult);
    SetActive(drawCam, false);
}

engine::Routine ScenarioSequence_1B::BeginSequence() {
    dogAnimator->SetSpeechIndex(1);
    dogAnimator->ToggleSlowAnimation(true);
    co_await StartRoutine(RevealScene());

    // Slow motion covers just the reveal; the speech pose set above then runs at normal speed with
    // the dialogue.
    dogAnimator->ToggleSlowAnimation(false);
    Dialogue().StartConversation(dialogueID, false);
    // Counted from the start of the conversation: with the default of 1 s, the cut to the dog and
    // the bark come one second into the first line.
    co_await engine::WaitSeconds(barkDelay);

    SetActive(dogCam, true);
    PlaySound("Dog");
    co_await WaitForAnimation(dogAnimator);
    if (Gone(dogAnimator, "dogAnimator")) co_return;

    Dialogue().NextConversation();
    co_await WaitForDialogue();
    // The dialogue may have gone away during the wait, in which case drawing must not open.
    if (DialogueGone()) co_return;

    Gestures().BeginDrawing(gestureDataSO, false);
    SetActive(drawCam, true);
}

engine::Routine ScenarioSequence_1B::ChoiceOneSequence() {
    co_await WaitForDrawingClosed();
    if (GesturesGone()) co_return;

    engine::Ref<engine::GameObject> item = RecognisedItem(outputHandler.Get());
    // Hung under the tweener while that is still switched off, so the item appears at the start of
    // the glide. Setting the scale after the change of parent makes 1 relative to the tweener.
    PlaceUnderKeepingLocal(*item->transform(), *leashTweener->transform());
    item->transform()->SetLocalScale(glm::vec3(1.0f));
    item->SetActive(true);
    sparkleParticle->Play();
    // The glide starts after this pause, so the two times add up: a 0.5 s sparkle and a 1 s glide
    // take 1.5 s.
    co_await engine::WaitSeconds(sparkleWaitDuration);

    leashTweener->SetEnabled(true);
    co_await WaitForTweener(leashTweener);
    if (Gone(leashTweener, "leashTweener")) co_return;

    // The tweener has finished its work; it is switched off and the item leaves it, carrying its
    // local offset over to the first hold point.
    leashTweener->SetEnabled(false);
    PlaceUnderKeepingLocal(*item->transform(), *leashEndPosition);
    dogAnimator->SetChoiceIndex(1);
    PlaySound("Dog"); // pulled on the leash
    // The item stays at the first hold point for this long, then moves to the second while the
    // dog's reaction may still be playing. The wait for the animation follows the move.
    co_await engine::WaitSeconds(pulledDuration);

    PlaceUnderKeepingLocal(*item->transform(), *leashEndPosition2);
    co_await WaitForAnimation(dogAnimator);
    if (Gone(dogAnimator, "dogAnimator")) co_return;

    co_await StartRoutine(HandOver(endingDuration));
}

engine::Routine ScenarioSequence_1B::ChoiceTwoSequence() {
    co_await WaitForDrawingClosed();
    if (GesturesGone()) co_return;

    engine::Ref<engine::GameObject> item = RecognisedItem(outputHandler.Get());
    PlaceUnderKeepingLocal(*item->transform(), *meatTweener->transform());
    item->transform()->SetLocalScale(glm::vec3(1.0f));
    item->SetActive(true);
    sparkleParticle->Play();
    co_await engine::WaitSeconds(sparkleWaitDuration);

    meatTweener->SetEnabled(true);
    // A fixed head start for the meat: the dog's reaction begins one second into the glide, and
    // the wait below then covers what remains of it.
    co_await engine::WaitSeconds(1.0f);

    dogAnimator->SetChoiceIndex(2);
    co_await WaitForTweener(meatTweener);
    if (Gone(meatTweener, "meatTweener")) co_return;

    // Keeps the world placement, so the meat stays where the glide left it and does not jump by
    // the new parent's offset, as it could with the local variant.
    PlaceUnderKeepingWorld(*item->transform(), *meatEndPosition);
    heartParticle->Play();
    PlaySound("Dog"); // happy with the meat
    co_await WaitForAnimation(dogAnimator);
    if (Gone(dogAnimator, "dogAnimator")) co_return;

    // The ending starts after the dog's animation is done; endingDuration is passed on to the
    // shared hand-over.
    co_await StartRoutine(HandOver(endingDuration));
}

} // namespace Quillora::Scenarios
