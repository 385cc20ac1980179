/*
 * Plays the girlfriend scene as coroutines that wait on animations, dialogue and tweeners. Start
 * checks the scene references and sets the stage, BeginSequence runs up to the opening of the
 * drawing, and a recognised gesture stops the drawing and goes to StartChoice. Both endings carry
 * the drawn item on a tweener, let the bystanders react and finish through HandOver. After a wait
 * on an object or service, the routine tests whether it has gone and ends early if so.
 */
#include "scenarios/ScenarioSequence_1D.h"

#include "environment/NPCManager.h"
#include "gestures/GestureDataSO.h"
#include "gestures/GestureOutputHandler.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/graphics/scene/ParticleSystem.h"
#include "platform/serialize/Archive.h"

namespace Quillora::Scenarios {

// Fields are matched by their quoted names, so a renamed key would no longer fit existing scene
// data.
void ScenarioSequence_1D::Serialize(engine::Archive& ar) {
    ScenarioSequencer::Serialize(ar);
    ar.Field("dialogueID", dialogueID);
    ar.Field("endingDuration", endingDuration);
    ar.Field("scenarioCam", scenarioCam);
    ar.Field("npcManager", npcManager);
    ar.Field("drawCam", drawCam);
    ar.Field("gestureDataSO", gestureDataSO);
    ar.Field("outputHandler", outputHandler);
    ar.Field("gfStartPosition", gfStartPosition);
    ar.Field("gfAnimator", gfAnimator);
    ar.Field("flowerTweener", flowerTweener);
    ar.Field("flowerEndPosition", flowerEndPosition);
    ar.Field("underwearTweener", underwearTweener);
    ar.Field("underwearEndPosition", underwearEndPosition);
    ar.Field("angryParticle", angryParticle);
    ar.Field("sparkleParticle", sparkleParticle);
    ar.Field("heartParticle", heartParticle);
    ar.Field("sparkleWaitDuration", sparkleWaitDuration);
}

void ScenarioSequence_1D::Start() {
    Require({{"scenarioCam", bool(scenarioCam)},
             {"npcManager", bool(npcManager)},
             {"drawCam", bool(drawCam)},
             {"gestureDataSO", bool(gestureDataSO)},
             {"outputHandler", bool(outputHandler)},
             {"gfStartPosition", bool(gfStartPosition)},
             {"gfAnimator", bool(gfAnimator)},
             {"flowerTweener", bool(flowerTweener)},
             {"flowerEndPosition", bool(flowerEndPosition)},
             {"underwearTweener", bool(underwearTweener)},
             {"underwearEndPosition", bool(underwearEndPosition)},
             {"angryParticle", bool(angryParticle)},
             {"sparkleParticle", bool(sparkleParticle)},
             {"heartParticle", bool(heartParticle)}});
    // The required references are checked first because this line already goes through gfAnimator.
    // The parent is checked before the listener is added, so a throw here leaves no listener
    // behind.
    engine::Transform* gfParent = gfAnimator->transform()->parent();
    if (!gfParent)
        throw engine::ContentError(*this, Describe() + ": the girlfriend's object '" + gfAnimator->GetName() +
                                              "' has no parent");
    ListenForRecognition(&ScenarioSequence_1D::OnGestureRecognized);
    // The parent is moved rather than the animated object, which keeps its own offset below the
    // parent.
    PlaceAt(*gfParent, *gfStartPosition);
    SetActive(scenarioCam, true);
    SetActive(drawCam, false);
    // The base Start comes last, so whatever it sets going finds the listener, placement and views
    // ready.
    ScenarioSequencer::Start();
}

// Drawing is stopped before the choice starts because both endings begin by waiting for the
// drawing to close.
void ScenarioSequence_1D::OnGestureRecognized(GestureResult gestureResult) {
    Gestures().StopDrawing();
    StartChoice(gestureResult);
    SetActive(drawCam, false);
}

// The item is hung below the tweener, so moving the tweener moves the item. The caller keeps the
// returned reference to move the item to its end position after the glide.
engine::Ref<engine::GameObject> ScenarioSequence_1D::ShowItemOn(Brightfen::Utility::Tweener& tweener) {
    engine::Ref<engine::GameObject> item = RecognisedItem(outputHandler.Get());
    PlaceUnderKeepingLocal(*item->transform(), *tweener.transform());
    item->transform()->SetLocalScale(glm::vec3(1.0f));
    item->SetActive(true);
    sparkleParticle->Play();
    return item;
}

void ScenarioSequence_1D::BystandersReact() {
    npcManager->SetNPCToLookAt(gfAnimator->transform());
    npcManager->SetNPCToReactAtGF();
}

engine::Routine ScenarioSequence_1D::BeginSequence() {
    gfAnimator->SetSpeechIndex(1);
    gfAnimator->ToggleSlowAnimation(true);
    co_await StartRoutine(RevealScene());

    gfAnimator->ToggleSlowAnimation(false);
    Dialogue().StartConversation(dialogueID, false);
    co_await WaitForAnimation(gfAnimator);
    if (Gone(gfAnimator, "gfAnimator")) co_return;

    // The dialogue is moved on by hand, and only once her speech animation has finished.
    Dialogue().NextConversation();
    co_await WaitForDialogue();
    if (DialogueGone()) co_return;

    Gestures().BeginDrawing(gestureDataSO, false);
    SetActive(drawCam, true);
}

engine::Routine ScenarioSequence_1D::ChoiceOneSequence() {
    co_await WaitForDrawingClosed();
    if (GesturesGone()) co_return;

    engine::Ref<engine::GameObject> flower = ShowItemOn(*flowerTweener);
    co_await engine::WaitSeconds(sparkleWaitDuration);

    // Enabling the tweener starts the glide; the flower is already its child and travels with it.
    flowerTweener->SetEnabled(true);
    gfAnimator->SetChoiceIndex(1);
    co_await WaitForTweener(flowerTweener);
    if (Gone(flowerTweener, "flowerTweener")) co_return;

    gfAnimator->ToggleSlowAnimation(false);
    heartParticle->Play();
    // World placement is kept, so the flower stays where the glide left it and only changes
    // parent.
    PlaceUnderKeepingWorld(*flower->transform(), *flowerEndPosition);
    BystandersReact();
    PlaySound("Cheers"); // the crowd cheers the flower
    co_await WaitForAnimation(gfAnimator);
    if (Gone(gfAnimator, "gfAnimator")) co_return;

    co_await StartRoutine(HandOver(endingDuration));
}

engine::Routine ScenarioSequence_1D::ChoiceTwoSequence() {
    co_await WaitForDrawingClosed();
    if (GesturesGone()) co_return;

    engine::Ref<engine::GameObject> underwear = ShowItemOn(*underwearTweener);
    co_await engine::WaitSeconds(sparkleWaitDuration);

    underwearTweener->SetEnabled(true);
    gfAnimator->SetChoiceIndex(2);
    co_await WaitForTweener(underwearTweener);
    if (Gone(underwearTweener, "underwearTweener")) co_return;

    gfAnimator->ToggleSlowAnimation(false);
    // Here the local placement is kept instead, so the item jumps to its own offset below the end
    // position.
    PlaceUnderKeepingLocal(*underwear->transform(), *underwearEndPosition);
    BystandersReact();
    co_await engine::WaitSeconds(0.5f);

    // The anger starts half a second after the bystanders react, while her animation is still
    // being waited for.
    angryParticle->Play();
    co_await WaitForAnimation(gfAnimator);
    if (Gone(gfAnimator, "gfAnimator")) co_return;

    co_await StartRoutine(HandOver(endingDuration));
}

} // namespace Quillora::Scenarios
