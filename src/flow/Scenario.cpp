/*
 * Runs one step of a scenario. Starting it switches the object on, then opens the choice panel,
 * goes straight to the routine, or leaves both for later when there is an intro. Either answer
 * closes the panel, and ending the step switches the object off.
 */
#include "flow/Scenario.h"

#include "loading/FadingPanel.h"
#include "platform/core/ContentError.h"
#include "platform/core/GameObject.h"
#include "platform/graphics/scene/VirtualCamera.h"
#include "platform/serialize/Archive.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"

void Scenario::Serialize(engine::Archive& ar) {
    Behaviour::Serialize(ar);
    ar.Field("scenarioIndex", scenarioIndex);
    ar.Field("environmentType", environmentType);
    ar.Field("stepCamera", stepCamera);
    ar.Field("stepCanvas", stepCanvas);
    ar.Field("instructionLabel", instructionLabel);
    ar.Field("hasIntro", hasIntro);
    ar.Field("skipChoices", skipChoices);
    ar.Field("choicePanel", choicePanel);
    ar.Field("choiceOneText", choiceOneText);
    ar.Field("choiceTwoText", choiceTwoText);
    // Both ends are valid: 0 and 6 pass, while -1 and 7 fail the archive.
    if (static_cast<int>(environmentType) < 0 || static_cast<int>(environmentType) > 6)
        ar.Fail("environmentType", "expected 0..6");
}

FadingPanel& Scenario::Choices() const {
    FadingPanel* panel = choicePanel.Get();
    if (!panel) throw engine::ContentError(*this, "Scenario on '" + GetName() + "' has no choicePanel");
    return *panel;
}

void Scenario::OnStepStarted() {
    gameObject()->SetActive(true);
    // The object is already active here, but an intro holds back both the choices and the routine.
    if (hasIntro) return;
    if (skipChoices)
        DoRoutine();
    else
        Choices().Show();
}

void Scenario::OnStepEnded() {
    gameObject()->SetActive(false);
}
// Closes the panel even when skipChoices kept it from opening, so choicePanel must be set then
// too.
void Scenario::DoRoutine() {
    Choices().Close();
}
void Scenario::AvoidRoutine() {
    Choices().Close();
}
void Scenario::ContinueFromIntro() {}

void Scenario::ShowChoices(bool show) {
    if (show)
        Choices().Show();
    else
        Choices().Close();
}

void Scenario::ShowInstruction() {
    if (instructionLabel) instructionLabel->SetActive(true);
}
