/*
 * Drives the bully scene in coroutines: an opening that ends by opening the drawing, then one of
 * two outcomes picked by the recognised gesture. Both outcomes attach the drawn item to a tweener,
 * let it glide, fix it at an end point and then act on a component of the item itself, an Animator
 * for the hammer or a skinned mesh for the rope. The onlookers are steered through npcManager, and
 * HandOver ends the scene. Waits are followed by checks that the awaited object still exists.
 */
#include "scenarios/ScenarioSequence_1C.h"

#include "environment/NPCManager.h"
#include "gestures/GestureDataSO.h"
#include "gestures/GestureOutputHandler.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/graphics/scene/ParticleSystem.h"
#include "platform/graphics/scene/SkinnedMeshRenderer.h"
#include "platform/serialize/Archive.h"
#include "platform/tween/TweenRuntime.h"

namespace Quillora::Scenarios {

void ScenarioSequence_1C::Serialize(engine::Archive& ar) {
    ScenarioSequencer::Serialize(ar);
    ar.Field("dialogueID", dialogueID);
    ar.Field("endingDuration", endingDuration);
    ar.Field("scenarioCam", scenarioCam);
    ar.Field("scenarioCam2", scenarioCam2);
    ar.Field("npcManager", npcManager);
    ar.Field("drawCam", drawCam);
    ar.Field("gestureDataSO", gestureDataSO);
    ar.Field("outputHandler", outputHandler);
    ar.Field("bullyTweener", bullyTweener);
    ar.Field("bullyStartPosition", bullyStartPosition);
    ar.Field("bullyAnimator", bullyAnimator);
    ar.Field("hammerDelay", hammerDelay);
    ar.Field("hammerTweener", hammerTweener);
    ar.Field("hammerEndPosition", hammerEndPosition);
    ar.Field("bullyKOPosition", bullyKOPosition);
    ar.Field("koDelay", koDelay);
    ar.Field("ropeTweener", ropeTweener);
    ar.Field("ropeEndPosition", ropeEndPosition);
    ar.Field("ropeDelay", ropeDelay);
    ar.Field("ropeSnapDuration", ropeSnapDuration);
    ar.Field("angryParticle", angryParticle);
    ar.Field("sparkleParticle", sparkleParticle);
    ar.Field("ropeSparkleParticle", ropeSparkleParticle);
    ar.Field("sparkleWaitDuration", sparkleWaitDuration);
}

// Validation comes before subscription, so the missing-parent error below is thrown with no
// recognition handler registered.
void ScenarioSequence_1C::Start() {
    Require({{"scenarioCam", bool(scenarioCam)},
             {"scenarioCam2", bool(scenarioCam2)},
             {"npcManager", bool(npcManager)},
             {"drawCam", bool(drawCam)},
             {"gestureDataSO", bool(gestureDataSO)},
             {"outputHandler", bool(outputHandler)},
             {"bullyTweener", bool(bullyTweener)},
             {"bullyStartPosition", bool(bullyStartPosition)},
             {"bullyAnimator", bool(bullyAnimator)},
             {"hammerTweener", bool(hammerTweener)},
             {"hammerEndPosition", bool(hammerEndPosition)},
             {"bullyKOPosition", bool(bullyKOPosition)},
             {"ropeTweener", bool(ropeTweener)},
             {"ropeEndPosition", bool(ropeEndPosition)},
             {"angryParticle", bool(angryParticle)},
             {"sparkleParticle", bool(sparkleParticle)},
             {"ropeSparkleParticle", bool(ropeSparkleParticle)}});
    // The start position is applied to the bully's parent and not to the animated object, so a
    // parent is a precondition of this scene.
    engine::Transform* bullyParent = bullyAnimator->transform()->parent();
    if (!bullyParent)
        throw engine::ContentError(*this, Describe() + ": the bully's object '" + bullyAnimator->GetName() +
                                              "' has no parent");
    ListenForRecognition(&ScenarioSequence_1C::OnGestureRecognized);
    // Moving the parent carries the bully along and leaves his own local transform untouched.
    PlaceAt(*bullyParent, *bullyStartPosition);
    SetActive(scenarioCam, true);
    SetActive(drawCam, false);
    ScenarioSequencer::Start();
}

// Stops the drawing, then starts the choice, which holds at its first wait until the drawing is
// closed. The drawing camera is switched off last.
void ScenarioSequence_1C::OnGestureRecognized(GestureResult gestureResult) {
    Gestures().StopDrawing();
    StartChoice(gestureResult);
    SetActive(drawCam, false);
}

engine::Routine ScenarioSequence_1C::BeginSequence() {
    bullyAnimator->SetSpeechIndex(1);
    bullyAnimator->ToggleSlowAnimation(true);
    co_await StartRoutine(RevealScene());

    // The second camera takes over once the reveal is done, together with normal animation speed
    // and the first line of dialogue.
    SetActive(scenarioCam2, true);
    bullyAnimator->ToggleSlowAnimation(false);
    Dialogue().StartConversation(dialogueID, false);
    co_await WaitForAnimation(bullyAnimator);
    // The wait can end because the bully was destroyed, so the dialogue is not moved on in that
    // case.
    if (Gone(bullyAnimator, "bullyAnimator")) co_return;

    Dialogue().NextConversation();
    co_await WaitForDialogue();
    if (DialogueGone()) co_return;

    Gestures().BeginDrawing(gestureDataSO, false);
    SetActive(drawCam, true);
}

engine::Routine ScenarioSequence_1C::ChoiceOneSequence() {
    co_await WaitForDrawingClosed();
    if (GesturesGone()) co_return;

    engine::Ref<engine::GameObject> item = RecognisedItem(outputHandler.Get());
    // The item becomes a child of the tweener before that is switched on, so the whole glide
    // carries it. The unit scale is relative to this new parent.
    PlaceUnderKeepingLocal(*item->transform(), *hammerTweener->transform());
    item->transform()->SetLocalScale(glm::vec3(1.0f));
    item->SetActive(true);
    sparkleParticle->Play();
    co_await engine::WaitSeconds(sparkleWaitDuration);

    hammerTweener->SetEnabled(true);
    co_await WaitForTweener(hammerTweener);
    if (Gone(hammerTweener, "hammerTweener")) co_return;

    // The world placement is kept, so the hammer stays where the glide ended; from here on it
    // follows hammerEndPosition.
    PlaceUnderKeepingWorld(*item->transform(), *hammerEndPosition);
    bullyAnimator->SetChoiceIndex(1);
    // The reaction is chosen first and the swing follows hammerDelay later, which lines up the
    // bully's animation with the blow.
    co_await engine::WaitSeconds(hammerDelay);

    // The Animator belongs to the drawn item, which is not known until now, so Start cannot check
    // it.
    engine::Animator* hammer = item->GetComponent<engine::Animator>();
    if (!hammer)
        throw engine::ContentError(*this,
                                   Describe() + ": the hammer '" + item->GetName() + "' has no Animator");
    // Clears a swing request that may still be pending, so the next line leaves a single fresh
    // one.
    hammer->ResetTrigger(engine::Animator::StringToHash("swing"));
    hammer->SetTrigger("swing");
    // The swing pulls back, then strikes 0.25 s in; the sound's whoosh leads its bonk by 0.1 s.
    PlaySoundAfter("Hammer", 0.15f);
    // Runs from the start of the swing, not from the strike: the blow lands 0.25 s in, so a
    // koDelay of 1 s would turn the heads 0.75 s after it.
    co_await engine::WaitSeconds(koDelay);

    // The onlookers turn to a fixed point here, while in the other choice they are given the
    // bully's own transform.
    npcManager->SetNPCToLookAt(bullyKOPosition.Get());
    co_await WaitForAnimation(bullyAnimator);
    if (Gone(bullyAnimator, "bullyAnimator")) co_return;

    // Laughter and cheers wait for the end of the bully's animation, and the hand-over starts
    // alongside them.
    npcManager->SetNPCToLaugh();
    PlaySound("Cheers");
    co_await StartRoutine(HandOver(endingDuration));
}

engine::Routine ScenarioSequence_1C::ChoiceTwoSequence() {
    co_await WaitForDrawingClosed();
    if (GesturesGone()) co_return;

    engine::Ref<engine::GameObject> item = RecognisedItem(outputHandler.Get());
    PlaceUnderKeepingLocal(*item->transform(), *ropeTweener->transform());
    item->transform()->SetLocalScale(glm::vec3(1.0f));
    item->SetActive(true);
    ropeSparkleParticle->Play();
    co_await engine::WaitSeconds(sparkleWaitDuration);

    ropeTweener->SetEnabled(true);
    // The reaction starts together with the rope's glide, so the two overlap; the wait below
    // follows the glide alone.
    bullyAnimator->SetChoiceIndex(2);
    co_await WaitForTweener(ropeTweener);
    if (Gone(ropeTweener, "ropeTweener")) co_return;

    PlaceUnderKeepingWorld(*item->transform(), *ropeEndPosition);
    // Held as a Ref because the tween's setter captures a copy and goes on using it across frames.
    engine::Ref<engine::SkinnedMeshRenderer> rope = item->GetComponent<engine::SkinnedMeshRenderer>();
    if (!rope)
        throw engine::ContentError(*this, Describe() + ": the rope '" + item->GetName() +
                                              "' has no SkinnedMeshRenderer");
    // Drives blend shape 0 from full weight, 100, down to 0 over ropeSnapDuration. Binding to the
    // renderer ends the tween if the rope is destroyed midway.
    engine::Tween snap =
        engine::BindTo(engine::DOFloat(100.0f, 0.0f, ropeSnapDuration,
                                       [rope](float weight) { rope->SetBlendShapeWeight(0, weight); }),
                       rope.Get());
    PlaySound("RopeSnap");
    // The sound was started just before this wait, so it plays during the snap; the steps below
    // follow once the tween is over.
    co_await snap;

    bullyAnimator->ToggleSlowAnimation(false);
    co_await engine::WaitSeconds(0.5f);

    // His puffs go with him when he is hauled off (the effect is his, in his own space), so they play on.
    angryParticle->Play();
    // Passing his transform ties their gaze to the bully himself and not to a set point.
    npcManager->SetNPCToLookAt(bullyAnimator->transform());
    co_await WaitForAnimation(bullyAnimator);
    if (Gone(bullyAnimator, "bullyAnimator")) co_return;

    // This movement is not awaited: the bully is carried away while the onlookers laugh and the
    // hand-over runs.
    bullyTweener->SetEnabled(true);
    npcManager->SetNPCToLaugh();
    PlaySound("Cheers");
    co_await StartRoutine(HandOver(endingDuration));
}

} // namespace Quillora::Scenarios
