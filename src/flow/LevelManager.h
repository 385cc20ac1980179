#pragma once
// LevelManager: knows the current level, walks its scenarios in order behind the loading screen,
// instantiates each scenario's sequencer, hands the level's dialogues over, and shows the level's
// start and end panels. A persistent singleton from the launch scene.
#include <memory>
#include <string>

#include "flow/LevelDataSO.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "services/LiveInstance.h"

class FadingPanel;
class LoadingScreen;
namespace Quillora::Scenarios {
class ScenarioSequencer;
}

class LevelManager : public engine::Behaviour {
public:
    // The live level manager of the current runtime, or null.
    static LevelManager* Instance() { return LiveInstance<LevelManager>::Current(); }
    static inline const std::string LevelDataInResources = "LevelData/LevelData_";
    static inline const std::string Prefix_CurrentLevelDataIndex = "CurrentLevelDataIndex";
    // The scenario the player is in, stored as it starts and cleared when the level ends, so that a
    // launch can offer to continue from it.
    static inline const std::string Prefix_CurrentScenarioIndex = "CurrentScenarioIndex";
    // Seconds one scene's song takes to fade into the next one's, across the loading screen.
    static constexpr float kMusicCrossfade = 2.0f;

    engine::Event<> LevelStartedEvent;

    bool IsStarted() const { return isStarted_; }
    const LevelData& ScenarioData() const;

    // What the manager is doing, for tests and tools.
    bool FromMainScene() const { return fromMainScene; }
    int CurrentLevelIndex() const { return currentLevelIndex; }
    int CurrentScenarioIndex() const { return currentScenarioIndex; }
    // The level asset loaded when the manager was created, or null when there was none.
    const std::shared_ptr<const LevelDataSO>& CurrentLevelData() const { return currentLevelData; }
    // The sequencer instantiated for the current scenario, or null.
    Quillora::Scenarios::ScenarioSequencer* Sequencer() const { return sequencer.Get(); }
    // NextScenario has moved past the last scenario and LoadLevel has not been called since.
    bool LevelEnded() const { return levelEnded_; }

    // The scenario the start panel offers to continue from (index into the level), or -1.
    int StoredScenarioIndex() const { return resumeIndex_; }
    // The stored level number is past the last level there is: the start panel says the story is complete.
    bool StoryComplete() const { return storyComplete_; }

    void LoadLevel();
    void StartLevel();
    // From the start panel: plays on from the stored scenario instead of the first (nothing when none is
    // offered).
    void ContinueLevel();
    // A scenario is playing and no scene is loading: RestartScenario would replay it.
    bool CanRestartScenario() const;
    // Replays the current scenario from its start behind the loading screen (its scene is loaded afresh);
    // nothing while CanRestartScenario is false.
    void RestartScenario();
    // After the last scenario it ends the level once; further calls do nothing until LoadLevel.
    void NextScenario();
    // Loads scenario `index` of the level behind the loading screen, as NextScenario loads the next one:
    // for tests and tools that play on from a later scene. An index outside the level is a ContentError
    // naming the level asset.
    void PlayScenario(int index);

    void Serialize(engine::Archive& ar) override;

    // Editor values.
    engine::Ref<FadingPanel> startPanel;
    engine::Ref<FadingPanel> endPanel;
    bool loopLevelOne = false;

protected:
    void Awake() override;
    void Start() override;

private:
    void LoadScenario();
    // Starts loading the current scenario's scene, reloading the active one when `reload`.
    void BeginLoad(bool reload);
    void StoreScenario();
    void ReadStoredScenario();
    // Says what the start panel offers, when it has a StartPanel beside its FadingPanel.
    void OfferOnStartPanel();
    void InitializeScenario(std::string scene);
    void HandOverDialogue();
    void PlaySceneMusic(const std::string& scene);
    void PrepareNextMusic();
    const LevelDataSO& Level() const;
    // The level's scenario `index`; one outside the level is a ContentError naming the level asset.
    const LevelData& ScenarioAt(int index) const;
    LoadingScreen& Loader(const std::string& sceneName) const;
    FadingPanel& Panel(const engine::Ref<FadingPanel>& panel, const char* field) const;

    bool fromMainScene = true;
    int currentLevelIndex = 1;
    int currentScenarioIndex = 0;
    std::shared_ptr<const LevelDataSO> currentLevelData;
    engine::Ref<Quillora::Scenarios::ScenarioSequencer> sequencer;
    bool isStarted_ = false;
    bool levelEnded_ = false;
    int resumeIndex_ = -1;
    bool storyComplete_ = false;
    bool continuing_ = false; // Continue was taken: the start panel's other choice is too late
    bool restarting_ = false; // the current scenario's scene is being loaded afresh
};
