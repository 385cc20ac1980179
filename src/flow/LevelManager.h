#pragma once
// LevelManager: knows the current level, walks its scenarios in order behind the loading screen,
// instantiates each scenario's sequencer, hands the level's dialogues over, and shows the level's
// start and end panels. A persistent singleton from the launch scene.
#include <memory>
#include <string>

#include "flow/LevelDataSO.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

class FadingPanel;
class LoadingScreen;
namespace Quillora::Scenarios {
class ScenarioSequencer;
}

class LevelManager : public engine::Behaviour {
public:
    static inline engine::Ref<LevelManager> Instance;
    static inline const std::string LevelDataInResources = "LevelData/LevelData_";
    static inline const std::string Prefix_CurrentLevelDataIndex = "CurrentLevelDataIndex";

    engine::Event<> LevelStartedEvent;

    bool IsStarted() const { return isStarted_; }
    const LevelData& ScenarioData() const;

    void LoadLevel();
    void StartLevel();
    void NextScenario();

    void Serialize(engine::Archive& ar) override;

    // Editor values.
    engine::Ref<FadingPanel> startPanel;
    engine::Ref<FadingPanel> endPanel;
    bool loopLevelOne = false;

    // State, public for tests and tools to read.
    bool fromMainScene = true;
    int currentLevelIndex = 1;
    int currentScenarioIndex = 0;
    std::shared_ptr<const LevelDataSO> currentLevelData;
    engine::Ref<Quillora::Scenarios::ScenarioSequencer> sequencer;

protected:
    void Awake() override;
    void Start() override;

private:
    void LoadScenario();
    void InitializeScenario(std::string scene);
    void HandOverDialogue();
    const LevelDataSO& Level() const;
    LoadingScreen& Loader(const std::string& sceneName) const;
    FadingPanel& Panel(const engine::Ref<FadingPanel>& panel, const char* field) const;
    bool isStarted_ = false;
};
