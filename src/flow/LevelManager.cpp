#include "flow/LevelManager.h"

#include "dialogue/DialogueGate.h"
#include "dialogue/DialogueManager.h"
#include "flow/ScenarioSequencer.h"
#include "flow/StartPanel.h"
#include "loading/FadingPanel.h"
#include "loading/LoadingScreen.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/ContentError.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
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
        // leave the player in front of a game that cannot start. Past the last level, the start panel
        // says that the story is complete.
        engine::Log::Write("LevelManager: no level asset '" + LevelDataInResources +
                           std::to_string(currentLevelIndex) + "'; playing level 1");
        storyComplete_ = currentLevelIndex > 1;
        if (storyComplete_)
            engine::Log::Write(
                "LevelManager: the story is complete; the start panel offers to play it again");
        currentLevelIndex = 1;
        currentLevelData = engine::Resources::Load<LevelDataSO>(LevelDataInResources + "1");
    }
    ReadStoredScenario();
}

// The scenario stored by an earlier run. One that is not a later scenario of this level (a changed level,
// an edited file) is not offered; the level then starts from its beginning as it always has.
void LevelManager::ReadStoredScenario() {
    if (!engine::Settings::HasKey(Prefix_CurrentScenarioIndex) || !currentLevelData) return;
    const int stored = engine::Settings::GetInt(Prefix_CurrentScenarioIndex, 0);
    const int count = static_cast<int>(currentLevelData->LevelScenarios().size());
    if (stored > 0 && stored < count) {
        resumeIndex_ = stored;
    } else if (stored != 0) {
        engine::Log::Write("LevelManager: the stored " + Prefix_CurrentScenarioIndex + " " +
                           std::to_string(stored) + " is not a scenario of '" + currentLevelData->name +
                           "' (it has " + std::to_string(count) + "); the level starts from its beginning");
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

    BeginLoad(previous && previous->SceneName() == current.SceneName());
}

void LevelManager::BeginLoad(bool reload) {
    const LevelData& current = ScenarioData();
    LoadingScreen& loader = Loader(current.SceneName());
    PlaySceneMusic(current.SceneName());
    loader.AddLoadingNewSceneCompletedListener(this, &LevelManager::InitializeScenario);
    if (reload)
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
    PrepareNextMusic();
    continuing_ = false;
    restarting_ = false;
    if (fromMainScene) {
        OfferOnStartPanel();
        Panel(startPanel, "startPanel").Show();
        fromMainScene = false;
    } else {
        if (sequencer) {
            sequencer->isFirstSequence = false;
            isStarted_ = true;
        }
        StoreScenario();
    }
}

void LevelManager::OfferOnStartPanel() {
    StartPanel* offers = startPanel ? startPanel->GetComponent<StartPanel>() : nullptr;
    if (!offers) return;
    if (resumeIndex_ > 0)
        offers->Show(StartPanel::Offer::Continue, resumeIndex_ + 1,
                     static_cast<int>(Level().LevelScenarios().size()));
    else
        offers->Show(storyComplete_ ? StartPanel::Offer::StoryComplete : StartPanel::Offer::NewLevel);
}

void LevelManager::StoreScenario() {
    engine::Settings::SetInt(Prefix_CurrentScenarioIndex, currentScenarioIndex);
}

// Each scene has its song (content/Audio/Music/<scene>.json): the one playing fades into the next scene's
// across the loading screen, which covers the change; a scene without a song fades the music out. A
// scene loaded again keeps its song going.
void LevelManager::PlaySceneMusic(const std::string& scene) {
    engine::audio::AudioSystem* audio = engine::audio::AudioSystem::Current();
    if (!audio) return;
    if (audio->bank().HasSong(scene))
        audio->PlayMusic(scene, kMusicCrossfade);
    else
        audio->StopMusic(kMusicCrossfade);
}

// The next scenario's song is made a little each frame while this one plays, so the crossfade into it
// never waits for it.
void LevelManager::PrepareNextMusic() {
    engine::audio::AudioSystem* audio = engine::audio::AudioSystem::Current();
    const auto& scenarios = Level().LevelScenarios();
    const size_t next = static_cast<size_t>(currentScenarioIndex) + 1;
    if (!audio || next >= scenarios.size()) return;
    const std::string& scene = scenarios[next].SceneName();
    if (scene != ScenarioData().SceneName() && audio->bank().HasSong(scene)) audio->PrepareMusic(scene);
}

void LevelManager::StartLevel() {
    if (continuing_) return; // the player took Continue a moment ago; the other choice is too late
    Panel(startPanel, "startPanel").Close();
    isStarted_ = true;
    resumeIndex_ = -1;
    StoreScenario();
    LevelStartedEvent.Raise();
}

void LevelManager::ContinueLevel() {
    if (resumeIndex_ <= 0 || continuing_ || isStarted_) return;
    ScenarioAt(resumeIndex_); // refused before anything changes
    Panel(startPanel, "startPanel").Close();
    continuing_ = true;
    currentScenarioIndex = resumeIndex_;
    resumeIndex_ = -1;
    levelEnded_ = false;
    // The first scenario waits under the start panel in its scene; the stored one's scene is loaded
    // by name, or afresh when it is the same scene.
    const engine::Scene* active = runtime().activeScene();
    BeginLoad(active && active->name() == ScenarioData().SceneName());
}

bool LevelManager::CanRestartScenario() const {
    const LoadingScreen* loading = LoadingScreen::Instance();
    const bool loadingShown = loading && loading->loadingScreen && loading->loadingScreen->activeSelf();
    return isStarted_ && !levelEnded_ && !continuing_ && !restarting_ && currentLevelData && !loadingShown;
}

void LevelManager::RestartScenario() {
    if (!CanRestartScenario()) return;
    engine::Log::Write("LevelManager: restarting scenario " + std::to_string(currentScenarioIndex) + " ('" +
                       ScenarioData().SceneName() + "')");
    restarting_ = true;
    BeginLoad(true);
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
    // The scenario is being played again from its start: its old script, still running until its scene
    // goes, does not hand over.
    if (restarting_) return;
    currentScenarioIndex += 1;
    if (currentScenarioIndex < static_cast<int>(Level().LevelScenarios().size())) {
        LoadScenario();
        return;
    }
    levelEnded_ = true;
    engine::Settings::DeleteKey(Prefix_CurrentScenarioIndex); // nothing is left to continue
    if (!loopLevelOne) {
        currentLevelIndex += 1;
        engine::Settings::SetInt(Prefix_CurrentLevelDataIndex, currentLevelIndex);
    }
    Panel(endPanel, "endPanel").Show();
}
