#pragma once
// Scenario 1G, the girl without a face. She speaks, is placed at her end position under the ending view
// and a dialogue plays; then the player draws her eyes, eyebrows and mouth. When the face is complete
// she speaks again, the ending dialogue plays and the scene hands over. ChoiceOneSequence is the whole
// ending; ChoiceTwoSequence is a second ending that nothing starts.
#include <memory>

#include "flow/ScenarioSequencer.h"

class FacelessCharacterController;
class GestureDataSO;

namespace Quillora::Scenarios {

class ScenarioSequence_1G : public ScenarioSequencer {
public:
    ScenarioSequence_1G() { scriptName = "ScenarioSequence_1G"; }
    void Serialize(engine::Archive& ar) override;

protected:
    void Start() override;
    engine::Routine BeginSequence() override;
    engine::Routine ChoiceOneSequence() override;
    engine::Routine ChoiceTwoSequence() override;

private:
    void OnFaceCompleted();

    int dialogueID = 6;
    int endingDialogueID = 7;
    float endingDuration = 2.0f;
    engine::Ref<engine::GameObject> scenarioCam;
    engine::Ref<engine::GameObject> endingCam;
    engine::Ref<engine::GameObject> drawCam;
    std::shared_ptr<const GestureDataSO> gestureDataSO;
    engine::Ref<FacelessCharacterController> facelessGirl;
    engine::Ref<engine::Transform> girlStartPosition;
    engine::Ref<engine::Transform> girlEndPosition;
    engine::Ref<CharacterAnimatorController> girlAnimator;
};

} // namespace Quillora::Scenarios
