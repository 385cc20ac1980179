#pragma once
// A launch scene "Loading" with the three persistent singletons, two scenario scenes, a level asset and
// scenario templates whose sequencer is a test-only subclass that records what it does.
#include <string>
#include <vector>

#include "flow/GameManager.h"
#include "flow/LevelManager.h"
#include "flow/ScenarioSequencer.h"
#include "loading/FadingPanel.h"
#include "loading/LoadingScreen.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "support/RuntimeFixture.h"

namespace flow_test {

std::vector<std::string>& Steps();

// Plays like a scenario: waits for the loading view to go, fades its cover out, "plays" for
// `playSeconds`, then hands over.
class RecordingSequence : public Quillora::Scenarios::ScenarioSequencer {
public:
    float playSeconds = 0.25f;
    std::string label;
    void Serialize(engine::Archive& ar) override {
        ScenarioSequencer::Serialize(ar);
        ar.Field("playSeconds", playSeconds);
        ar.Field("label", label);
    }
    float OverlayAlpha() const { return canvasGroup->alpha; }

protected:
    void Start() override {
        Steps().push_back(label + ".Start(first=" + (isFirstSequence ? "1" : "0") + ")");
        ScenarioSequencer::Start();
    }
    engine::Routine BeginSequence() override;
    engine::Routine ChoiceOneSequence() override;
    engine::Routine ChoiceTwoSequence() override;
};

class FlowFixture : public testing_support::RuntimeFixture {
protected:
    FlowFixture();
    std::filesystem::path content;
    // Writes the level asset with these scenarios: pairs of (scene name, template or "").
    void WriteLevel(int number, const std::vector<std::pair<std::string, std::string>>& scenarios,
                    bool loop = false);
    // Loads the launch scene as the game does.
    void Launch();
    bool ViewActive() const { return LoadingScreen::Instance()->loadingScreen->activeSelf(); }
    FadingPanel* StartPanel() const { return LevelManager::Instance()->startPanel.Get(); }
    FadingPanel* EndPanel() const { return LevelManager::Instance()->endPanel.Get(); }
    bool loopLevelOne = false;
};

} // namespace flow_test
