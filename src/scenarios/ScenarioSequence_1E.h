#pragma once
// Scenario 1E, the teacher at the chalkboard. The teacher speaks the opening dialogue, the view turns to
// the chalkboard and the player draws one of two symbols. No item is shown: the chalkboard changes to
// the picture of the choice, and the teacher reacts while the ending dialogue starts.
#include <memory>
#include <vector>

#include "flow/ScenarioSequencer.h"

class GestureDataSO;
namespace engine {
class ParticleSystem;
class Renderer;
class Texture;
} // namespace engine

namespace Quillora::Scenarios {

class ScenarioSequence_1E : public ScenarioSequencer {
public:
    ScenarioSequence_1E() { scriptName = "ScenarioSequence_1E"; }
    void Serialize(engine::Archive& ar) override;

protected:
    void Start() override;
    engine::Routine BeginSequence() override;
    engine::Routine ChoiceOneSequence() override;
    engine::Routine ChoiceTwoSequence() override;

private:
    void OnGestureRecognized(GestureResult gestureResult);
    // Both endings: picture k on the chalkboard, then the teacher's reaction `choiceIndex`.
    engine::Routine Ending(size_t k, int choiceIndex);

    int dialogueID = 0;
    int endingDialogueID = 5;
    float endingDuration = 2.0f;
    engine::Ref<engine::GameObject> scenarioCam;
    engine::Ref<engine::GameObject> chalkboardCam;
    engine::Ref<engine::GameObject> endingCam;
    engine::Ref<engine::GameObject> drawCam;
    std::shared_ptr<const GestureDataSO> gestureDataSO;
    engine::Ref<engine::Transform> teacherStartPosition;
    engine::Ref<CharacterAnimatorController> teacherAnimator;
    engine::Ref<engine::Renderer> chalkboardRenderer;
    std::vector<std::shared_ptr<const engine::Texture>> chalkboardTextures;
    float endingCamDelay = 1.0f;
    engine::Ref<engine::ParticleSystem> angryParticle;
    engine::Ref<engine::ParticleSystem> sparkleParticle;
    float sparkleWaitDuration = 0.5f;
    float angryWaitDuration = 0.5f;
};

} // namespace Quillora::Scenarios
