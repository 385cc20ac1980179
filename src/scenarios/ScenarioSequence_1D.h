#pragma once
// Scenario 1D, the girlfriend. She speaks the opening dialogue; the player draws one of two symbols.
// Choice one: the flower glides to her, hearts play and it stays with her. Choice two: the underwear
// glides to her, snaps into its place and she is angry. The bystanders turn to her and react either way.
#include <memory>

#include "flow/ScenarioSequencer.h"

class GestureDataSO;
class GestureOutputHandler;
class NPCManager;
namespace engine {
class ParticleSystem;
}

namespace Quillora::Scenarios {

class ScenarioSequence_1D : public ScenarioSequencer {
public:
    ScenarioSequence_1D() { scriptName = "ScenarioSequence_1D"; }
    void Serialize(engine::Archive& ar) override;

protected:
    void Start() override;
    engine::Routine BeginSequence() override;
    engine::Routine ChoiceOneSequence() override;
    engine::Routine ChoiceTwoSequence() override;

private:
    void OnGestureRecognized(GestureResult gestureResult);
    // Step 2 of both endings: the drawn item appears on the tweener that will carry it.
    engine::Ref<engine::GameObject> ShowItemOn(Brightfen::Utility::Tweener& tweener);
    // The bystanders turn to the girlfriend and react to her.
    void BystandersReact();

    int dialogueID = 0;
    float endingDuration = 2.0f;
    engine::Ref<engine::GameObject> scenarioCam;
    engine::Ref<NPCManager> npcManager;
    engine::Ref<engine::GameObject> drawCam;
    std::shared_ptr<const GestureDataSO> gestureDataSO;
    engine::Ref<GestureOutputHandler> outputHandler;
    engine::Ref<engine::Transform> gfStartPosition;
    engine::Ref<CharacterAnimatorController> gfAnimator;
    engine::Ref<Brightfen::Utility::Tweener> flowerTweener;
    engine::Ref<engine::Transform> flowerEndPosition;
    engine::Ref<Brightfen::Utility::Tweener> underwearTweener;
    engine::Ref<engine::Transform> underwearEndPosition;
    engine::Ref<engine::ParticleSystem> angryParticle;
    engine::Ref<engine::ParticleSystem> sparkleParticle;
    engine::Ref<engine::ParticleSystem> heartParticle;
    float sparkleWaitDuration = 0.5f;
};

} // namespace Quillora::Scenarios
