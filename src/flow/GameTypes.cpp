/*
 * Gathers the registration of the whole game in one call. Flow, loading and fading types are
 * entered directly, and the other subsystems through their own functions, all into the one
 * registry. It has to run before a scene that uses these types is loaded.
 */
#include "flow/GameTypes.h"

#include "behaviours/BehaviourTypes.h"
#include "dialogue/DialogueTypes.h"
#include "environment/EnvironmentTypes.h"
#include "faceless/FacelessTypes.h"
#include "flow/GameManager.h"
#include "flow/LevelManager.h"
#include "flow/Scenario.h"
#include "flow/ScenarioSequencer.h"
#include "gestures/GestureTypes.h"
#include "loading/FadeOnEnable.h"
#include "loading/FadingPanel.h"
#include "loading/LoadingScreen.h"
#include "loading/TransitionScreen.h"
#include "motion/MotionTypes.h"
#include "platform/core/Registry.h"
#include "render/KawaseBlur.h"
#include "scenarios/ScenarioTypes.h"

void RegisterGameTypes() {
    auto& r = engine::Registry::Instance();
    r.Add<GameManager>("GameManager");
    r.Add<LevelManager>("LevelManager")
        .Method("LoadLevel", &LevelManager::LoadLevel)
        .Method("StartLevel", &LevelManager::StartLevel)
        .Method("NextScenario", &LevelManager::NextScenario);
    r.AddAbstract<Quillora::Scenarios::ScenarioSequencer>("ScenarioSequencer");
    r.Add<Scenario>("Scenario")
        .Method("OnStepStarted", &Scenario::OnStepStarted)
        .Method("OnStepEnded", &Scenario::OnStepEnded)
        .Method("DoRoutine", &Scenario::DoRoutine)
        .Method("AvoidRoutine", &Scenario::AvoidRoutine)
        .Method("ContinueFromIntro", &Scenario::ContinueFromIntro)
        .Method("ShowChoices", &Scenario::ShowChoices)
        .Method("ShowInstruction", &Scenario::ShowInstruction);
    r.Add<FadingPanel>("FadingPanel").Method("Show", &FadingPanel::Show).Method("Close", &FadingPanel::Close);
    // Naming FadingPanel as the base records the inheritance in the registry as well. The cast on
    // Show selects the overload without arguments, since the bare name would not say which one is
    // meant.
    r.Add<TransitionScreen>("TransitionScreen")
        .Base<FadingPanel>()
        .Method("OnViewReady", &TransitionScreen::OnViewReady)
        .Method("Show", static_cast<void (TransitionScreen::*)()>(&TransitionScreen::Show))
        .Method("Close", &TransitionScreen::Close);
    // LevelManager calls ReloadCurrentScene directly from code; the entry here makes the same
    // reload reachable by name.
    r.Add<LoadingScreen>("LoadingScreen")
        .Method("StartEmptyLoading", &LoadingScreen::StartEmptyLoading)
        .Method("ReloadCurrentScene", &LoadingScreen::ReloadCurrentScene);
    r.Add<FadeOnEnable>("FadeOnEnable");
    // From here on each subsystem lists its own types, so a new dialogue or gesture component
    // belongs in that subsystem's function and needs no change here.
    RegisterDialogueTypes();
    RegisterGestureTypes();
    RegisterFacelessTypes();
    RegisterEnvironmentTypes();
    RegisterMotionTypes();
    RegisterBehaviourTypes();
    KawaseBlur::Register();
    RegisterScenarioTypes();
}
