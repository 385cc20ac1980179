// The game executable as a user runs it: exit codes and what it prints, and whole plays of level one
// by its replays.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/CommandRun.h"
#include "support/RuntimeFixture.h"

namespace {

using GameRun = testing_support::CommandRun;

GameRun Game(const std::string& args, const std::string& dataDir) {
    return testing_support::RunCommand(std::string(QUILL_BINARY_DIR) + "/game --data-dir '" + dataDir + "' " +
                                       args + " 2>&1");
}

class GameCommand : public testing_support::RuntimeFixture {};

TEST_F(GameCommand, RunsTheDemoHeadlessAndReportsProblemsWithTheirExitCodes) {
    const std::string data = dataDir().string();
    GameRun demo = Game("--scene Demo --headless", data);
    EXPECT_EQ(demo.code, 0) << demo.out;
    EXPECT_NE(demo.out.find("Demo: 'Balloon' rose to y=1.000 by frame 31"), std::string::npos) << demo.out;

    GameRun usage = Game("--frames twelve", data);
    EXPECT_EQ(usage.code, 2);
    EXPECT_NE(usage.out.find("--frames needs a non-negative number, got 'twelve'"), std::string::npos)
        << usage.out;

    GameRun missing = Game("--scene Nowhere --frames 1", data);
    EXPECT_EQ(missing.code, 1);
    EXPECT_NE(missing.out.find("content error: " + std::string(QUILL_CONTENT_DIR) +
                               "/build.json: LoadScene: scene 'Nowhere' is not in the build list"),
              std::string::npos)
        << missing.out;

    GameRun script = Game("--input /nonexistent/drawing.txt --frames 1", data);
    EXPECT_EQ(script.code, 1);
    EXPECT_NE(script.out.find("/nonexistent/drawing.txt: cannot open the input script"), std::string::npos)
        << script.out;
}

TEST_F(GameCommand, TheStoredLevelSurvivesARestart) {
    const std::string data = dataDir().string();
    GameRun first = Game("--seconds 140 --platform android --input " + std::string(QUILL_CONTENT_DIR) +
                             "/Replays/level1-first.txt",
                         data);
    ASSERT_EQ(first.code, 0) << first.out;
    EXPECT_NE(first.out.find("scene 'Scenario_1G' loaded"), std::string::npos) << first.out;
    // A play without --verbose prints none of the debug lines the drawings and touches write.
    for (const char* debugLine : {"Over gameobj", " tag is ", "// lines count", "Done!", "drawn, playing"})
        EXPECT_EQ(first.out.find(debugLine), std::string::npos) << debugLine << " printed:\n" << first.out;
    GameRun second = Game("--frames 5", data);
    EXPECT_EQ(second.code, 0) << second.out;
    // Level 2 is stored now; this build ships only level 1, so the game says so and plays level 1 again.
    EXPECT_NE(second.out.find("no level asset 'LevelData/LevelData_2'; playing level 1"), std::string::npos)
        << second.out;
}

// Every replay of level one, played by the game headless and --verbose from a fresh data folder: the seven
// scenes load in order, each two-choice scene plays the ending of the symbol the replay draws (the choices
// its header names), both faces are completed, the level ends storing level 2, and nothing is logged as an
// error. Together the replays take both endings of every two-choice scene.
struct ReplayFile {
    std::filesystem::path path;
    std::string choices; // one digit per two-choice scene, 1 or 2
    long lastFrame = 0;  // of its last event
};

// Takes the choices from the header and the highest frame from the event lines, and skips lines
// that match neither. Without a header the choices stay empty, which the size check in the test
// catches.
ReplayFile ReadReplay(const std::filesystem::path& path) {
    ReplayFile r{path, "", 0};
    std::ifstream in(path);
    const std::regex header(R"(--choices (first|second|[12]+))"), event(R"(^f(\d+) )");
    std::smatch m;
    for (std::string line; std::getline(in, line);) {
        // The first match is kept. "first" becomes 11111 and "second" 22222, one digit for each
        // two-choice scene, while digits such as 12121 are taken as they are.
        if (r.choices.empty() && std::regex_search(line, m, header))
            r.choices = m[1] == "first" ? "11111" : m[1] == "second" ? "22222" : std::string(m[1]);
        if (std::regex_search(line, m, event)) r.lastFrame = std::max(r.lastFrame, std::stol(m[1]));
    }
    return r;
}

// The symbol of a scene's gesture set that stands for choice `index` (0 or 1).
std::string SymbolOf(const std::string& scene, int index) {
    // A missing file makes the parse throw and so fails the test. A set without the index gives an
    // empty name, which cannot equal a drawn symbol.
    std::ifstream in(std::string(QUILL_CONTENT_DIR) + "/GestureSet/Scenario_" + scene + ".json");
    const nlohmann::json set = nlohmann::json::parse(in);
    for (const auto& entry : set["gestureDatas"])
        if (entry["index"] == index) return entry["gestureName"];
    return "";
}

TEST_F(GameCommand, EveryReplayPlaysTheWholeLevelTakingTheEndingsItDraws) {
    std::vector<ReplayFile> replays;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(QUILL_CONTENT_DIR) + "/Replays"))
        if (entry.path().filename().string().rfind("level1-", 0) == 0 && entry.path().extension() == ".txt")
            replays.push_back(ReadReplay(entry.path()));
    std::sort(replays.begin(), replays.end(), [](const auto& a, const auto& b) { return a.path < b.path; });
    ASSERT_GE(replays.size(), 2u) << "level one needs a replay for each ending";

    const std::vector<std::string> twoChoice = {"1A", "1B", "1C", "1D", "1E"};
    const std::vector<std::string> scenes = {"Scenario_1A", "Scenario_1B", "Scenario_1C", "Scenario_1D",
                                             "Scenario_1E", "Scenario_1F", "Scenario_1G"};
    std::map<std::string, std::set<std::string>> endingsTaken; // scene -> "one", "two"
    const std::regex loaded(R"(^game: scene '([^']+)' loaded)");
    const std::regex ending(
        R"re(^ScenarioSequence_(1[A-G]) on '[^']*': "([^"]+)" drawn, playing the ending of choice (one|two)$)re");
    for (const ReplayFile& replay : replays) {
        SCOPED_TRACE(replay.path.filename().string());
        ASSERT_EQ(replay.choices.size(), twoChoice.size())
            << "the header names no --choices for the five two-choice scenes";
        const std::filesystem::path data = dataDir() / replay.path.stem();
        std::filesystem::create_directories(data);
        const auto began = std::chrono::steady_clock::now();
        // Ten seconds past its last touch: the last hand-over and the end panel's fade come after it.
        const long frames = replay.lastFrame + 600;
        GameRun run = Game("--headless --verbose --platform android --frames " + std::to_string(frames) +
                               " --input '" + replay.path.string() + "'",
                           data.string());
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        ASSERT_EQ(run.code, 0) << run.out;

        std::vector<std::string> seenScenes, errors;
        std::vector<std::pair<std::string, std::string>> seenEndings; // scene, "Tape one"
        std::map<std::string, int> facesDone;
        std::string scene;
        std::istringstream lines(run.out);
        for (std::string line; std::getline(lines, line);) {
            std::smatch m;
            std::string lower = line;
            std::transform(lower.begin(), lower.end(), lower.begin(),
                           [](unsigned char c) { return std::tolower(c); });
            if (lower.find("error") != std::string::npos) errors.push_back(line);
            if (std::regex_search(line, m, loaded)) {
                scene = m[1];
                if (scene.rfind("Scenario_", 0) == 0) seenScenes.push_back(scene);
            } else if (std::regex_search(line, m, ending)) {
                EXPECT_EQ("Scenario_" + std::string(m[1]), scene) << line;
                seenEndings.emplace_back(m[1], std::string(m[2]) + " " + std::string(m[3]));
                endingsTaken[m[1]].insert(m[3]);
            } else if (line == "Done!") {
                ++facesDone[scene];
            }
        }
        EXPECT_EQ(seenScenes, scenes) << run.out;
        std::vector<std::pair<std::string, std::string>> expected;
        for (size_t k = 0; k < twoChoice.size(); ++k) {
            const int index = replay.choices[k] - '1';
            expected.emplace_back(twoChoice[k],
                                  SymbolOf(twoChoice[k], index) + (index == 0 ? " one" : " two"));
        }
        EXPECT_EQ(seenEndings, expected);
        EXPECT_EQ(facesDone["Scenario_1F"], 1) << "the baby's face is completed once";
        EXPECT_EQ(facesDone["Scenario_1G"], 1) << "the girl's face is completed once";
        EXPECT_EQ(errors, std::vector<std::string>{});

        std::ifstream settings(data / "settings.json");
        ASSERT_TRUE(settings) << "nothing was stored";
        EXPECT_EQ(nlohmann::json::parse(settings).value("CurrentLevelDataIndex", 0), 2);
        std::printf("%s: %ld frames (%.1f s of game time) headless in %.1f s\n",
                    replay.path.filename().c_str(), frames, frames / 60.0, wall);
    }
    for (const std::string& s : twoChoice)
        EXPECT_EQ(endingsTaken[s], (std::set<std::string>{"one", "two"}))
            << "the replays take both endings of " << s;
}

} // namespace
