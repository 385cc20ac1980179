#pragma once
// Scenario 1F, the newborn baby. A mother and a doctor stand by; the baby is brought out and put in its
// holder, a dialogue plays, and the player draws the baby's eyes, eyebrows and mouth. When the face is
// complete the scene goes under the transition cover and comes back with the baby in its mother's arms
// and the doctor gone; the ending dialogue plays. There is one way through: ChoiceOneSequence is the
// ending up to the cover, ChoiceTwoSequence the ending after it.
#include <memory>

#include "flow/ScenarioSequencer.h"

class FacelessCharacterController;
class GestureDataSO;
namespace engine {
class ParticleSystem;
}

namespace Quillora::Scenarios {

class ScenarioSequence_1F : public ScenarioSequencer {
public:
    ScenarioSequence_1F() { scriptName = "ScenarioSequence_1F"; }
    void Serialize(engine::Archive& ar) override;

protected:
    void Start() override;
    engine::Routine BeginSequence() override;
    engine::Routine ChoiceOneSequence() override;
    engine::Routine ChoiceTwoSequence() override;

private:
    void OnFaceCompleted();
    // Behind the opaque cover: the baby to its mother, the ending view, the doctor gone.
    void RearrangeBehindCover();

    int dialogueID = 6;
    int endingDialogueID = 7;
    float endingDuration = 2.0f;
    engine::Ref<engine::GameObject> scenarioCam;
    engine::Ref<engine::GameObject> babyOutCam;
    engine::Ref<engine::GameObject> holdBabyCam;
    engine::Ref<engine::GameObject> endingCam;
    engine::Ref<engine::GameObject> drawCam;
    std::shared_ptr<const GestureDataSO> gestureDataSO;
    engine::Ref<FacelessCharacterController> facelessBaby;
    engine::Ref<engine::Transform> momStartPosition;
    engine::Ref<CharacterAnimatorController> momAnimator;
    engine::Ref<CharacterAnimatorController> doctorAnimator;
    float doctorRotationDuration = 1.0f;
    engine::Ref<engine::Transform> babyHolder;
    engine::Ref<engine::Transform> babyCuddlePosition;
    engine::Ref<Brightfen::Utility::Tweener> babyTweener;
    engine::Ref<CharacterAnimatorController> babyAnimator;
    // Kept for scene data; no step reads them.
    engine::Ref<engine::ParticleSystem> angryParticle;
    engine::Ref<engine::ParticleSystem> sparkleParticle;
    float sparkleWaitDuration = 0.5f;
    float angryWaitDuration = 0.5f;
};

} // namespace Quillora::Scenarios
