/*
 * Plays the teacher scene up to the drawing, then runs one shared ending with different arguments
 * for the two choices. Start refuses to run without a picture for each choice, which is what lets
 * Ending index the pictures without a check of its own. BeginSequence opens the drawing,
 * OnGestureRecognized stops it and starts the choice, and Ending waits for it to close before
 * touching the chalkboard. Apart from drawCam, views are only switched on here, so the earlier
 * ones stay active.
 */
#include "scenarios/ScenarioSequence_1E.h"

#include "gestures/GestureDataSO.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/graphics/scene/Material.h"
#include "platform/graphics/scene/ParticleSystem.h"
#include "platform/graphics/scene/Renderer.h"
#include "platform/graphics/scene/Texture.h"
#include "platform/serialize/Archive.h"

namespace Quillora::Scenarios {

void ScenarioSequence_1E::Serialize(engine::Archive& ar) {
    ScenarioSequencer::Serialize(ar);
    ar.Field("dialogueID", dialogueID);
    ar.Field("endingDialogueID", endingDialogueID);
    ar.Field("endingDuration", endingDuration);
    ar.Field("scenarioCam", scenarioCam);
    ar.Field("chalkboardCam", chalkboardCam);
    ar.Field("endingCam", endingCam);
    ar.Field("drawCam", drawCam);
    ar.Field("gestureDataSO", gestureDataSO);
    ar.Field("teacherStartPosition", teacherStartPosition);
    ar.Field("teacherAnimator", teacherAnimator);
    ar.Field("chalkboardRenderer", chalkboardRenderer);
    ar.Field("chalkboardTextures", chalkboardTextures);
    ar.Field("endingCamDelay", endingCamDelay);
    ar.Field("angryParticle", angryParticle);
    ar.Field("sparkleParticle", sparkleParticle);
    ar.Field("sparkleWaitDuration", sparkleWaitDuration);
    ar.Field("angryWaitDuration", angryWaitDuration);
}

void ScenarioSequence_1E::Start() {
    Require({{"scenarioCam", bool(scenarioCam)},
             {"chalkboardCam", bool(chalkboardCam)},
             {"endingCam", bool(endingCam)},
             {"drawCam", bool(drawCam)},
             {"gestureDataSO", bool(gestureDataSO)},
             {"teacherStartPosition", bool(teacherStartPosition)},
             {"teacherAnimator", bool(teacherAnimator)},
             {"chalkboardRenderer", bool(chalkboardRenderer)},
             {"angryParticle", bool(angryParticle)},
             {"sparkleParticle", bool(sparkleParticle)}});
    // One picture per choice; a missing one would only show when that choice is drawn.
    if (chalkboardTextures.size() < 2 || !chalkboardTextures[0] || !chalkboardTextures[1])
        throw engine::ContentError(
            *this, Describe() + ": chalkboardTextures needs a picture for each of the two choices");
    // The parent is needed because the start position is applied to it and not to the animated
    // object. Throwing here comes before the listener is added.
    engine::Transform* teacherParent = teacherAnimator->transform()->parent();
    if (!teacherParent)
        throw engine::ContentError(*this, Describe() + ": the teacher's object '" +
                                              teacherAnimator->GetName() + "' has no parent");
    ListenForRecognition(&ScenarioSequence_1E::OnGestureRecognized);
    PlaceAt(*teacherParent, *teacherStartPosition);
    SetActive(scenarioCam, true);
    SetActive(drawCam, false);
    ScenarioSequencer::Start();
}

// The chosen ending first waits for the drawing to close, so the stop is requested before it is
// started.
void ScenarioSequence_1E::OnGestureRecognized(GestureResult gestureResult) {
    Gestures().StopDrawing();
    StartChoice(gestureResult);
    SetActive(drawCam, false);
}

engine::Routine ScenarioSequence_1E::BeginSequence() {
    teacherAnimator->SetSpeechIndex(1);
    teacherAnimator->ToggleSlowAnimation(true);
    co_await StartRoutine(RevealScene());

    teacherAnimator->ToggleSlowAnimation(false);
    Dialogue().StartConversation(dialogueID, false);
    co_await WaitForAnimation(teacherAnimator);
    if (Gone(teacherAnimator, "teacherAnimator")) co_return;

    Dialogue().NextConversation();
    co_await WaitForDialogue();
    if (DialogueGone()) co_return;

    SetActive(chalkboardCam, true);
    // The chalkboard view gets one second before the drawing opens over it.
    co_await engine::WaitSeconds(1.0f);

    Gestures().BeginDrawing(gestureDataSO, false);
    SetActive(drawCam, true);
}

// Not a coroutine itself: it passes on the routine that Ending creates. Pictures count from 0 and
// reactions from 1, so choice one is picture 0 with reaction 1, and choice two is picture 1 with
// reaction 2.
engine::Routine ScenarioSequence_1E::ChoiceOneSequence() {
    return Ending(0, 1);
}
engine::Routine ScenarioSequence_1E::ChoiceTwoSequence() {
    return Ending(1, 2);
}

// Both arguments are taken by value because the routine still needs them after the call has
// returned. k must be 0 or 1, the two entries that Start has checked.
engine::Routine ScenarioSequence_1E::Ending(size_t k, int choiceIndex) {
    co_await WaitForDrawingClosed();
    if (GesturesGone()) co_return;

    // The renderer's own material copy: the shared chalkboard material stays as it is.
    chalkboardRenderer->material().mainTexture = chalkboardTextures[k];
    sparkleParticle->Play();
    co_await engine::WaitSeconds(sparkleWaitDuration);

    SetActive(endingCam, true);
    co_await engine::WaitSeconds(endingCamDelay);

    // With the default delays the ending view comes on 0.5 s after the picture changes, the
    // reaction at 0.5 + 1.0 = 1.5 s, and the anger and dialogue at 2.0 s.
    teacherAnimator->SetChoiceIndex(choiceIndex);
    co_await engine::WaitSeconds(angryWaitDuration);

    angryParticle->Play();
    Dialogue().StartConversation(endingDialogueID, false);
    // Only the teacher's animation holds back the hand-over; the ending dialogue is not waited
    // for.
    co_await WaitForAnimation(teacherAnimator);
    if (Gone(teacherAnimator, "teacherAnimator")) co_return;

    co_await StartRoutine(HandOver(endingDuration));
}

} // namespace Quillora::Scenarios
