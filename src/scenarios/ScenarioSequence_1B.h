#pragma once
// Scenario 1B, the dog. The dog speaks while the opening dialogue shows and the camera cuts to it; the
// player draws one of two symbols. Choice one: the leash glides to the dog and is handed from one hold
// point to the next while the dog is pulled. Choice two: the meat glides to the dog, which is happy.
#include <memory>

#include "flow/ScenarioSequencer.h"

class GestureDataSO;
class GestureOutputHandler;
namespace engine {
class ParticleSystem;
}

namespace Quillora::Scenarios {

class ScenarioSequence_1B : public ScenarioSequencer {
public:
    ScenarioSequence_1B() { scriptName = "ScenarioSequence_1B"; }
    void Serialize(engine::Archive& ar) override;

protected:
    void Start() override;
    engine::Routine BeginSequence() override;
    engine::Routine ChoiceOneSequence() override;
    engine::Routine ChoiceTwoSequence() override;

private:
    void OnGestureRecognized(GestureResult gestureResult);

    int dialogueID = 0;
    float endingDuration = 2.0f;
    engine::Ref<engine::GameObject> scenarioCam;
    engine::Ref<engine::GameObject> drawCam;
    std::shared_ptr<const GestureDataSO> gestureDataSO;
    engine::Ref<GestureOutputHandler> outputHandler;
    engine::Ref<engine::GameObject> dogCam;
    engine::Ref<engine::Transform> dogStartPosition;
    engine::Ref<CharacterAnimatorController> dogAnimator;
    float barkDelay = 1.0f;
    float pulledDuration = 1.0f;
    engine::Ref<Brightfen::Utility::Tweener> leashTweener;
    engine::Ref<engine::Transform> leashEndPosition;
    engine::Ref<engine::Transform> leashEndPosition2;
    engine::Ref<Brightfen::Utility::Tweener> meatTweener;
    engine::Ref<engine::Transform> meatEndPosition;
    engine::Ref<engine::ParticleSystem> heartParticle;
    engine::Ref<engine::ParticleSystem> sparkleParticle;
    float sparkleWaitDuration = 0.5f;
};

} // namespace Quillora::Scenarios
