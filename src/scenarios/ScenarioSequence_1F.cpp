/*
 * Plays the newborn scene in two halves joined by the transition cover. BeginSequence brings the
 * baby out and opens the drawing, and the completed face, not a recognised gesture, starts
 * ChoiceOneSequence. That routine ends once it has asked for the cover: the cover's callback
 * rearranges the scene, and its closing event starts ChoiceTwoSequence, which plays the ending
 * dialogue and hands over. The baby is one object throughout, moved from tweener to holder to
 * cuddle position by changing its parent.
 */
#include "scenarios/ScenarioSequence_1F.h"

#include "faceless/FacelessCharacterController.h"
#include "gestures/GestureDataSO.h"
#include "loading/TransitionScreen.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/graphics/scene/ParticleSystem.h"
#include "platform/serialize/Archive.h"

namespace Quillora::Scenarios {

void ScenarioSequence_1F::Serialize(engine::Archive& ar) {
    ScenarioSequencer::Serialize(ar);
    ar.Field("dialogueID", dialogueID);
    ar.Field("endingDialogueID", endingDialogueID);
    ar.Field("endingDuration", endingDuration);
    ar.Field("scenarioCam", scenarioCam);
    ar.Field("babyOutCam", babyOutCam);
    ar.Field("holdBabyCam", holdBabyCam);
    ar.Field("endingCam", endingCam);
    ar.Field("drawCam", drawCam);
    ar.Field("gestureDataSO", gestureDataSO);
    ar.Field("facelessBaby", facelessBaby);
    ar.Field("momStartPosition", momStartPosition);
    ar.Field("momAnimator", momAnimator);
    ar.Field("doctorAnimator", doctorAnimator);
    ar.Field("doctorRotationDuration", doctorRotationDuration);
    ar.Field("babyHolder", babyHolder);
    ar.Field("babyCuddlePosition", babyCuddlePosition);
    ar.Field("babyTweener", babyTweener);
    ar.Field("babyAnimator", babyAnimator);
    ar.Field("angryParticle", angryParticle);
    ar.Field("sparkleParticle", sparkleParticle);
    ar.Field("sparkleWaitDuration", sparkleWaitDuration);
    ar.Field("angryWaitDuration", angryWaitDuration);
}

void ScenarioSequence_1F::Start() {
    Require({{"scenarioCam", bool(scenarioCam)},
             {"babyOutCam", bool(babyOutCam)},
             {"holdBabyCam", bool(holdBabyCam)},
             {"endingCam", bool(endingCam)},
             {"drawCam", bool(drawCam)},
             {"gestureDataSO", bool(gestureDataSO)},
             {"momStartPosition", bool(momStartPosition)},
             {"momAnimator", bool(momAnimator)},
             {"doctorAnimator", bool(doctorAnimator)},
             {"babyHolder", bool(babyHolder)},
             {"babyCuddlePosition", bool(babyCuddlePosition)},
             {"babyTweener", bool(babyTweener)},
             {"babyAnimator", bool(babyAnimator)}});
    // facelessBaby is not among the required references, so it is tested before use. Its event is
    // what leads to the ending.
    if (facelessBaby) facelessBaby->OnFaceCompletedEvent.Add(this, &ScenarioSequence_1F::OnFaceCompleted);
    PlaceAt(*momAnimator->transform(), *momStartPosition);
    // The baby stays hidden until BeginSequence has attached it to its tweener.
    babyAnimator->gameObject()->SetActive(false);
    SetActive(scenarioCam, true);
    SetActive(drawCam, false);
    ScenarioSequencer::Start();
}

// There is no gesture result to pass on, so the first half is started directly instead of through
// StartChoice.
void ScenarioSequence_1F::OnFaceCompleted() {
    SetActive(drawCam, false);
    Gestures().StopDrawing();
    StartRoutine(ChoiceOneSequence());
}

engine::Routine ScenarioSequence_1F::BeginSequence() {
    momAnimator->SetSpeechIndex(1);
    momAnimator->ToggleSlowAnimation(true);
    doctorAnimator->SetSpeechIndex(1);
    doctorAnimator->ToggleSlowAnimation(true);
    co_await StartRoutine(RevealScene());

    momAnimator->ToggleSlowAnimation(false);
    doctorAnimator->ToggleSlowAnimation(false);
    // Only the mother's animation is waited for; the doctor's does not hold up the scene.
    co_await WaitForAnimation(momAnimator);
    if (Gone(momAnimator, "momAnimator")) co_return;

    engine::Transform& baby = *babyAnimator->transform();
    // The baby is attached and scaled while still hidden, and the tweener is enabled only
    // afterwards, so it is carried from the first moment of the glide.
    PlaceUnderKeepingWorld(baby, *babyTweener->transform());
    baby.SetLocalScale(glm::vec3(1.0f));
    baby.gameObject()->SetActive(true);
    babyTweener->SetEnabled(true);
    SetActive(babyOutCam, true);
    co_await WaitForTweener(babyTweener);
    if (Gone(babyTweener, "babyTweener")) co_return;

    co_await engine::WaitSeconds(0.7f);

    SetActive(holdBabyCam, true);
    co_await engine::WaitSeconds(0.7f);

    babyTweener->SetEnabled(false);
    // The transform is fetched again after the waits instead of reusing the reference taken before
    // them.
    engine::Transform& placed = *babyAnimator->transform();
    PlaceUnderKeepingWorld(placed, *babyHolder);
    // Zero offset, the identity rotation (w = 1) and unit scale replace the kept world placement,
    // so the baby sits exactly on the holder.
    placed.SetLocalPosition(glm::vec3(0.0f));
    placed.SetLocalRotation(glm::quat(1, 0, 0, 0));
    placed.SetLocalScale(glm::vec3(1.0f));
    doctorAnimator->ToggleSlowAnimation(false);
    co_await engine::WaitSeconds(doctorRotationDuration);

    Dialogue().StartConversation(dialogueID, true);
    co_await WaitForDialogue();
    if (DialogueGone()) co_return;

    Gestures().BeginDrawing(gestureDataSO, true);
    SetActive(drawCam, true);
}

engine::Routine ScenarioSequence_1F::ChoiceOneSequence() {
    co_await WaitForDrawingClosed();
    if (GesturesGone()) co_return;

    co_await engine::WaitSeconds(1.0f);

    // The listener stays: any later close of this cover in the scene starts the second half again.
    TransitionScreen& cover = Transition();
    // The callbacks hold a reference they can test, not a bare this, because the cover may call
    // them after this scenario has been destroyed.
    engine::Ref<ScenarioSequence_1F> self(this);
    cover.OnViewClosedEvent.AddListener([self] {
        if (self) self->StartRoutine(self->ChoiceTwoSequence());
    });
    // The listener is added before Show, so the closing of this showing cannot be missed.
    cover.Show([self] {
        if (self) self->RearrangeBehindCover();
    });
}

void ScenarioSequence_1F::RearrangeBehindCover() {
    engine::Transform& baby = *babyAnimator->transform();
    PlaceUnderKeepingWorld(baby, *babyCuddlePosition);
    // The baby lands exactly on the cuddle position. Unlike at the holder, its local scale is not
    // reset.
    baby.SetLocalPosition(glm::vec3(0.0f));
    baby.SetLocalRotation(glm::quat(1, 0, 0, 0));
    SetActive(endingCam, true);
    momAnimator->SetSpeechIndex(0);
    babyAnimator->SetSpeechIndex(0);
    doctorAnimator->gameObject()->SetActive(false);
}

// The drawing is not waited for again, since the first half did so before it showed the cover.
engine::Routine ScenarioSequence_1F::ChoiceTwoSequence() {
    PlaySound("Baby"); // the cover has gone: the newborn coos in its mother's arms
    Dialogue().StartConversation(endingDialogueID, true);
    co_await WaitForDialogue();
    if (DialogueGone()) co_return;

    co_await StartRoutine(HandOver(endingDuration));
}

} // namespace Quillora::Scenarios
