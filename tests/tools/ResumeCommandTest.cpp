// The game executable as a player leaves and comes back: closed in the middle of the level, the next launch
// offers to continue and enters the scene the player was in; after the last level it says the story is
// complete.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/CommandRun.h"
#include "support/RuntimeFixture.h"

namespace {

using GameRun = testing_support::CommandRun;

GameRun Game(const std::string& args, const std::string& dataDir) {
    return testing_support::RunCommand(std::string(QUILL_BINARY_DIR) + "/game --data-dir '" + dataDir +
                                       "' --platform android " + args + " 2>&1");
}

std::vector<std::string> ScenesLoaded(const std::string& out) {
    std::vector<std::string> scenes;
    const std::regex loaded(R"(game: scene '(Scenario_\w+)' loaded)");
    for (std::sregex_iterator it(out.begin(), out.end(), loaded), end; it != end; ++it)
        scenes.push_back((*it)[1]);
    return scenes;
}

class ResumeCommand : public testing_support::RuntimeFixture {};

TEST_F(ResumeCommand, ALaunchAfterLeavingMidLevelContinuesInTheSceneThePlayerWasIn) {
    const std::string data = dataDir().string();
    // The first replay as far as the bully's scene, and the game closed there.
    const GameRun left =
        Game("--frames 2200 --input '" + std::string(QUILL_CONTENT_DIR) + "/Replays/level1-first.txt'", data);
    ASSERT_EQ(left.code, 0) << left.out;
    ASSERT_EQ(ScenesLoaded(left.out).back(), "Scenario_1C") << left.out;
    std::ifstream stored(dataDir() / "settings.json");
    const nlohmann::json settings = nlohmann::json::parse(stored);
    EXPECT_EQ(settings.value("CurrentScenarioIndex", -1), 2);
    EXPECT_EQ(settings.value("CurrentLevelDataIndex", 1), 1) << "the level is not over";

    // Launched again: the start panel's first choice (where Start is on a first launch) is Continue.
    testing_support::WriteFile(dataDir(), "continue.txt",
                               "mode touch\nf200 press 540 760\nf206 release\nf700 end\n");
    const GameRun back = Game("--input '" + (dataDir() / "continue.txt").string() + "'", data);
    ASSERT_EQ(back.code, 0) << back.out;
    EXPECT_EQ(ScenesLoaded(back.out), (std::vector<std::string>{"Scenario_1A", "Scenario_1C"}))
        << "the level's first scene under the start panel, then the stored one";
    std::ifstream again(dataDir() / "settings.json");
    EXPECT_EQ(nlohmann::json::parse(again).value("CurrentScenarioIndex", -1), 2)
        << "stored again as it starts";
}

TEST_F(ResumeCommand, PastTheLastLevelTheStartPanelSaysTheStoryIsComplete) {
    testing_support::WriteFile(dataDir(), "settings.json", R"({"CurrentLevelDataIndex": 2})");
    const GameRun run = Game("--frames 300", dataDir().string());
    ASSERT_EQ(run.code, 0) << run.out;
    EXPECT_NE(run.out.find("LevelManager: the story is complete; the start panel offers to play it again"),
              std::string::npos)
        << run.out;
}

} // namespace
