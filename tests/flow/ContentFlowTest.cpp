/*
 * Plays the shipped launch scene from start to end on the real content folder. The fixture boots
 * the runtime, and the test feeds it a recorded input file, then checks the order of loaded
 * scenes, the end panel and the stored level number.
 */
#include <gtest/gtest.h>

#include "app/Boot.h"
#include "flow/LevelManager.h"
#include "loading/FadingPanel.h"
#include "platform/core/Resources.h"
#include "platform/host/Engine.h"
#include "platform/input/model/Input.h"
#include "platform/serialize/Settings.h"
#include "platform/ui/UiModule.h"
#include "support/RuntimeFixture.h"

namespace {

// The shipped launch scene and level, played in-process with a shipped replay of the whole level.
class ShippedLevel : public testing_support::RuntimeFixture {
protected:
    ShippedLevel() {
        Boot::RegisterTypes();
        BootConfig config;
        config.contentRoot = QUILL_CONTENT_DIR;
        Boot::Prepare(rt(), config);
        Boot::ListScenes(rt());
    }
};

TEST_F(ShippedLevel, ReplayPlaysFromTheStartPanelToTheEndPanelAndAdvancesTheLevel) {
    rt().LoadSceneNow("Loading");
    engine::Input::AddSource(
        engine::ScriptedInput::FromFile(std::string(QUILL_CONTENT_DIR) + "/Replays/level1-second.txt"));
    std::vector<std::string> loaded;
    // Added after "Loading" has been loaded, so the list holds only the scenes that follow it.
    rt().sceneLoaded.Add([&](engine::Scene* s) { loaded.push_back(s->name()); });
    StepSeconds(5.0f);
    EXPECT_TRUE(LevelManager::Instance()->IsStarted()) << "the Start control was pressed";
    // The limit is 36000 frames, ten minutes at 60 frames a second.
    ASSERT_TRUE(
        StepUntil([] { return LevelManager::Instance()->endPanel->gameObject()->activeSelf(); }, 60 * 600))
        << "the end panel never came";
    EXPECT_EQ(loaded, (std::vector<std::string>{"Scenario_1A", "Scenario_1B", "Scenario_1C", "Scenario_1D",
                                                "Scenario_1E", "Scenario_1F", "Scenario_1G"}));
    // The fallback is 1, so reading 2 proves that the number was written.
    EXPECT_EQ(engine::Settings::GetInt("CurrentLevelDataIndex", 1), 2);
}

} // namespace
