/*
 * Declares a step whose start, end and answers are virtual, so a subclass can replace each of
 * them, while showing the choices or the instruction works the same for every step. Its settings
 * arrive through Serialize.
 */
#pragma once
// Scenario: a stand-alone step with a two-option choice panel, driven only from scene data (controls and
// animation events call its operations).
#include "environment/EnvironmentType.h"
#include "platform/core/Component.h"

class FadingPanel;
namespace engine {
class Canvas;
class Text;
class VirtualCamera;
class GameObject;
} // namespace engine

class Scenario : public engine::Behaviour {
public:
    int ScenarioIndex() const { return scenarioIndex; }
    // Null when the scene sets no camera, so callers must test it.
    engine::VirtualCamera* StepCamera() const { return stepCamera.Get(); }
    bool HasIntro() const { return hasIntro; }

    virtual void OnStepStarted();
    virtual void OnStepEnded();
    virtual void DoRoutine();
    virtual void AvoidRoutine();
    virtual void ContinueFromIntro();
    void ShowChoices(bool show);
    void ShowInstruction();

    void Serialize(engine::Archive& ar) override;

protected:
    int scenarioIndex = 0;
    EnvironmentType environmentType = EnvironmentType::Undefined;
    engine::Ref<engine::VirtualCamera> stepCamera;
    engine::Ref<engine::Canvas> stepCanvas;
    bool hasIntro = false;

private:
    // Throws a ContentError when the panel is unset; callers can use the reference without a test.
    FadingPanel& Choices() const;
    engine::Ref<engine::GameObject> instructionLabel;
    bool skipChoices = false;
    engine::Ref<FadingPanel> choicePanel;
    engine::Ref<engine::Text> choiceOneText;
    engine::Ref<engine::Text> choiceTwoText;
};
