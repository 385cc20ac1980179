/*
 * Enters the game flow's components in the runtime's registry under the names given as strings,
 * together with the methods that can be reached by name. Those strings form a contract with the
 * stored data, so renaming a C++ class or method must leave them as they are.
 */
#include "flow/FlowTypes.h"

#include "flow/GameManager.h"
#include "flow/LevelManager.h"
#include "flow/Scenario.h"
#include "flow/ScenarioSequencer.h"
#include "flow/StartPanel.h"
#include "platform/core/Registry.h"

void RegisterFlowTypes() {
    auto& r = engine::Registry::Instance();
    r.Add<GameManager>("GameManager");
    r.Add<LevelManager>("LevelManager")
        .Method("LoadLevel", &LevelManager::LoadLevel)
        .Method("StartLevel", &LevelManager::StartLevel)
        .Method("NextScenario", &LevelManager::NextScenario)
        .Method("ContinueLevel", &LevelManager::ContinueLevel)
        .Method("RestartScenario", &LevelManager::RestartScenario);
    r.Add<StartPanel>("StartPanel");
    // Entered as an abstract type; LevelManager asks for this base when it looks for the script on
    // a scenario template.
    r.AddAbstract<Quillora::Scenarios::ScenarioSequencer>("ScenarioSequencer");
    r.Add<Scenario>("Scenario")
        .Method("OnStepStarted", &Scenario::OnStepStarted)
        .Method("OnStepEnded", &Scenario::OnStepEnded)
        .Method("DoRoutine", &Scenario::DoRoutine)
        .Method("AvoidRoutine", &Scenario::AvoidRoutine)
        .Method("ContinueFromIntro", &Scenario::ContinueFromIntro)
        .Method("ShowChoices", &Scenario::ShowChoices)
        .Method("ShowInstruction", &Scenario::ShowInstruction);
}
