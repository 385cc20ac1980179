#pragma once
// Scenario 1A, the mother at the door. The door swings open, smoke puffs, the mother glides in while she
// speaks, and the player draws one of the scene's two symbols. Choice one: the drawn item rides the tape
// to her while her reaction is held in slow motion, then the angry effect. Choice two: the item appears
// at the cash position with a sparkle and the heart effect.
#include <memory>

#include "flow/ScenarioSequencer.h"

class GestureDataSO;
class GestureOutputHandler;
namespace engine {
class ParticleSystem;
}

namespace Quillora::Scenarios {

class ScenarioSequence_1A : public ScenarioSequencer {
public:
    ScenarioSequence_1A() { scriptName = "ScenarioSequence_1A"; }
    void Serialize(engine::Archive& ar) override;

protected:
    void Start() override;
    void OnDestroy() override;
    engine::Routine BeginSequence() override;
    engine::Routine ChoiceOneSequence() override;
    engine::Routine ChoiceTwoSequence() override;

private:
    void OnGestureRecognized(GestureResult gestureResult);

    int dialogueID = 0;
    float endingDuration = 2.0f;
    engine::Ref<engine::GameObject> scenarioCam;
    engine::Ref<engine::GameObject> scenarioCam2;
    engine::Ref<engine::GameObject> drawCam;
    std::shared_ptr<const GestureDataSO> gestureDataSO;
    engine::Ref<GestureOutputHandler> outputHandler;
    engine::Ref<engine::Transform> momStartPosition;
    engine::Ref<CharacterAnimatorController> momAnimator;
    engine::Ref<Brightfen::Utility::Tweener> doorTweener;
    float doorSmashDelay = 0.5f;
    float doorSmokeDelay = 0.5f;
    engine::Ref<engine::GameObject> tapeCam;
    engine::Ref<Brightfen::Utility::Tweener> tapeTweener;
    engine::Ref<engine::Transform> tapeEndPosition;
    engine::Ref<engine::Transform> cashPosition;
    engine::Ref<engine::ParticleSystem> heartParticle;
    engine::Ref<engine::ParticleSystem> angryParticle;
    engine::Ref<engine::ParticleSystem> sparkleParticle;
    engine::Ref<engine::ParticleSystem> smokeParticle;
    float sparkleWaitDuration = 0.5f;
};

} // namespace Quillora::Scenarios
