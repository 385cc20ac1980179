#pragma once
// Scenario 1C, the bully among bystanders. The bully speaks the opening dialogue; the player draws one of
// two symbols. Choice one: the hammer glides to the bully and swings, and the bystanders turn to the
// knock-out point and laugh. Choice two: the rope glides to the bully and snaps tight, an angry effect
// plays, and the bully walks off while the bystanders laugh.
#include <memory>

#include "flow/ScenarioSequencer.h"

class GestureDataSO;
class GestureOutputHandler;
class NPCManager;
namespace engine {
class ParticleSystem;
}

namespace Quillora::Scenarios {

class ScenarioSequence_1C : public ScenarioSequencer {
public:
    ScenarioSequence_1C() { scriptName = "ScenarioSequence_1C"; }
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
    engine::Ref<engine::GameObject> scenarioCam2;
    engine::Ref<NPCManager> npcManager;
    engine::Ref<engine::GameObject> drawCam;
    std::shared_ptr<const GestureDataSO> gestureDataSO;
    engine::Ref<GestureOutputHandler> outputHandler;
    engine::Ref<Brightfen::Utility::Tweener> bullyTweener;
    engine::Ref<engine::Transform> bullyStartPosition;
    engine::Ref<CharacterAnimatorController> bullyAnimator;
    float hammerDelay = 0.5f;
    engine::Ref<Brightfen::Utility::Tweener> hammerTweener;
    engine::Ref<engine::Transform> hammerEndPosition;
    engine::Ref<engine::Transform> bullyKOPosition;
    float koDelay = 1.0f;
    engine::Ref<Brightfen::Utility::Tweener> ropeTweener;
    engine::Ref<engine::Transform> ropeEndPosition;
    float ropeDelay = 0.5f; // kept for scene data; no step reads it
    float ropeSnapDuration = 0.3f;
    engine::Ref<engine::ParticleSystem> angryParticle;
    engine::Ref<engine::ParticleSystem> sparkleParticle;
    engine::Ref<engine::ParticleSystem> ropeSparkleParticle;
    float sparkleWaitDuration = 0.5f;
};

} // namespace Quillora::Scenarios
