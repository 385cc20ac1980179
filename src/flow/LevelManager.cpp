#include "flow/LevelManager.h"

#include "dialogue/DialogueGate.h"
#include "dialogue/DialogueManager.h"
#include "flow/ScenarioSequencer.h"
#include "loading/FadingPanel.h"
#include "loading/LoadingScreen.h"
#include "platform/core/ContentError.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/serialize/Settings.h"

using Quillora::Scenarios::ScenarioSequencer;

void LevelManager::Serialize(engine::Archive& ar) {
    Behaviour::Serialize(ar);
    ar.Field("startPanel", startPanel);
    ar.Field("endPanel", endPanel);
    ar.Field("loopLevelOne", loopLevelOne);
}

void LevelManager::Awake() {
    if (!LiveInstance<LevelManager>::Claim(*this)) {
        engine::Object::Destroy(gameObject());
        return;
    }
    engine::GameObject::DontDestroyOnLoad(gameObject());
    // The dialogue panel drops requests to advance while the level has not been started.
    runtime().Ensure<DialogueGate>().allowsAdvance = [self = engine::Ref<LevelManager>(this)] {
        return !self || self->IsStarted();
    };
    currentLevelIndex = engine::Settings::GetInt(Prefix_CurrentLevelDataIndex, 1);
    currentLevelData =
        engine::Resources::Load<LevelDataSO>(LevelDataInResources + std::to_string(currentLevelIndex));
    if (!currentLevelData && currentLevelIndex != 1) {
        // Past the last level (or a stored number with no asset): play level 1 again rather than
        // leave the player in front of a game that cannot start.
        engine::Log::Write("LevelManager: no level asset '" + LevelDataInResources +
                           std::to_string(currentLevelIndex) + "'; playing level 1");
        currentLevelIndex = 1;
        currentLevelData = engine::Resources::Load<LevelDataSO>(LevelDataInResources + "1");
    }
}

void LevelManager::Start() {
    if (!LiveInstance<LevelManager>::Holds(*this)) return;
    LoadLevel();
}

const LevelDataSO& LevelManager::Level() const {
    if (!currentLevelData)
        throw engine::ContentError(*this, "LevelManager: no level asset at resource path '" +
                                              LevelDataInResources + std::to_string(currentLevelIndex) + "'");
    if (currentLevelData->LevelScenarios().empty())
        throw engine::ContentError(currentLevelData->name, "levelScenarios is empty");
    return *currentLevelData;
}

// The loading screen and the two panels are parts of the launch scene; one that is missing there is a
// content error naming this manager, not a crash later in the run.
LoadingScreen& LevelManager::Loader(const std::string& sceneName) const {
    if (!LoadingScreen::Instance())
        throw engine::ContentError(*this, "LevelManager on '" + GetName() +
                                              "': there is no LoadingScreen to load '" + sceneName + "'");
    return *LoadingScreen::Instance();
}

FadingPanel& LevelManager::Panel(const engine::Ref<FadingPanel>& panel, const char* field) const {
    if (!panel) throw engine::ContentError(*this, "LevelManager on '" + GetName() + "' has no " + field);
    return *panel;
}

const LevelData& LevelManager::ScenarioData() const {
    return ScenarioAt(currentScenarioIndex);
}

const LevelData& LevelManager::ScenarioAt(int index) const {
    const auto& scenarios = Level().LevelScenarios();
    if (index < 0 || index >= static_cast<int>(scenarios.size()))
        throw engine::ContentError(currentLevelData->name,
                                   "levelScenarios has no entry " + std::to_string(index) + " (it has " +
                                       std::to_string(scenarios.size()) +
                                       "); is a control bound to NextScenario twice?");
    return scenarios[static_cast<size_t>(index)];
}

void LevelManager::LoadLevel() {
    isStarted_ = false;
    levelEnded_ = false;
    currentScenarioIndex = 0;
    if (endPanel && endPanel->gameObject()->activeSelf()) {
        endPanel->Close();
        fromMainScene = true;
    }
    LoadScenario();
}

void LevelManager::LoadScenario() {
    const LevelData& current = ScenarioData();
    const LevelData* previous = nullptr;
    if (currentScenarioIndex > 0)
        previous = &ScenarioAt(currentScenarioIndex - 1);
    else if (!fromMainScene)
        previous = &current;

    LoadingScreen& loader = Loader(current.SceneName());
    loader.AddLoadingNewSceneCompletedListener(this, &LevelManager::InitializeScenario);
    if (previous && previous->SceneName() == current.SceneName())
        loader.ReloadCurrentScene();
    else
        loader.StartLoadingNewScene(current.SceneName(), "", false);
}

// The scene of a scenario with dialogue must carry the dialogue manager; a scene that lacks it is a
// content error naming the level entry rather than a crash.
void LevelManager::HandOverDialogue() {
    DialogueManager* dialogue = DialogueManager::Instance();
    if (!dialogue)
        throw engine::ContentError(currentLevelData->name,
                                   "levelScenarios[" + std::to_string(currentScenarioIndex) +
                                       "] has hasDialogue set, but scene '" + ScenarioData().SceneName() +
                                       "' has no DialogueManager");
    dialogue->InitializeDialog(currentLevelData->DialogueData());
}

void LevelManager::InitializeScenario(std::string /*scene*/) {
    LoadingScreen::Instance()->RemoveLoadingNewSceneCompletedListener(this,
                                                                      &LevelManager::InitializeScenario);
    const LevelData& current = ScenarioData();
    sequencer.Reset();
    if (current.LevelTemplate()) {
        engine::GameObject* go = engine::Runtime::Get().Instantiate(*current.LevelTemplate());
        sequencer = go->GetComponent<ScenarioSequencer>();
        if (!sequencer)
            throw engine::ContentError(current.LevelTemplate()->file(),
                                       "the scenario template has no ScenarioSequencer");
    }
    if (current.HasDialogue()) HandOverDialogue();
    if (fromMainScene) {
        Panel(startPanel, "startPanel").Show();
        fromMainScene = false;
    } else if (sequencer) {
        sequencer->isFirstSequence = false;
        isStarted_ = true;
    }
}

void LevelManager::StartLevel() {
    Panel(startPanel, "startPanel").Close();
    isStarted_ = true;
    LevelStartedEvent.Raise();
}

void LevelManager::PlayScenario(int index) {
    ScenarioAt(index); // refused before anything changes
    currentScenarioIndex = index;
    levelEnded_ = false;
    LoadScenario();
}

void LevelManager::NextScenario() {
    // The level is over: a second call (a control bound to NextScenario twice, a hand-over and a press)
    // neither advances the stored level again nor reads past the level.
    if (levelEnded_) return;
    currentScenarioIndex += 1;
    if (currentScenarioIndex < static_cast<int>(Level().LevelScenarios().size())) {
        LoadScenario();
        return;
    }
    levelEnded_ = true;
    if (!loopLevelOne) {
        currentLevelIndex += 1;
        engine::Settings::SetInt(Prefix_CurrentLevelDataIndex, currentLevelIndex);
    }
    Panel(endPanel, "endPanel").Show();
}
