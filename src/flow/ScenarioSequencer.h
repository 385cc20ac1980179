#pragma once
// ScenarioSequencer: the base of every scenario script. It decides when the opening begins (at once, or
// after the player starts the level), owns the cover overlay that each opening fades out, and hands over
// to the next scenario after an ending.
#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/tween/Tween.h"

namespace engine {
class CanvasGroup;
}

namespace Quillora::Scenarios {

class ScenarioSequencer : public engine::Behaviour {
public:
    bool isFirstSequence = false;

    void Serialize(engine::Archive& ar) override;

protected:
    // Subclasses do their own preparations and call this last.
    void Start() override;
    virtual engine::Routine BeginSequence() = 0;
    virtual engine::Routine ChoiceOneSequence() = 0;
    virtual engine::Routine ChoiceTwoSequence() = 0;

    engine::Routine LoadNextScenario();
    engine::Tween FadeOut();

    engine::Ref<engine::CanvasGroup> canvasGroup;
    float fadeInDuration = 0.3f;
    float fadeOutDuration = 0.5f;

private:
    void FadeIn();
    engine::Tween FadeOverlay(float target, float duration);
    engine::CanvasGroup& Overlay() const;
};

} // namespace Quillora::Scenarios
