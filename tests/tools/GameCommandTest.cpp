// The game executable as a user runs it: exit codes and what it prints.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

#include "support/RuntimeFixture.h"

namespace {

struct GameRun {
    int code;
    std::string out;
};

GameRun Game(const std::string& args, const std::string& dataDir) {
    std::string cmd = std::string(QUILL_BINARY_DIR) + "/game --data-dir '" + dataDir + "' " + args + " 2>&1";
    GameRun r{-1, ""};
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    while (size_t n = std::fread(buf.data(), 1, buf.size(), p)) r.out.append(buf.data(), n);
    int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

class GameCommand : public testing_support::RuntimeFixture {};

TEST_F(GameCommand, RunsTheDemoHeadlessAndReportsProblemsWithTheirExitCodes) {
    const std::string data = dataDir().string();
    GameRun demo = Game("--scene Demo --headless", data);
    EXPECT_EQ(demo.code, 0) << demo.out;
    EXPECT_NE(demo.out.find("Demo: 'Balloon' rose to y=1.000 by frame 31"), std::string::npos) << demo.out;

    GameRun usage = Game("--frames twelve", data);
    EXPECT_EQ(usage.code, 2);
    EXPECT_NE(usage.out.find("--frames needs a non-negative number, got 'twelve'"), std::string::npos) << usage.out;

    GameRun missing = Game("--scene Nowhere --frames 1", data);
    EXPECT_EQ(missing.code, 1);
    EXPECT_NE(missing.out.find("content error: LoadScene: scene 'Nowhere' is not in the build list"), std::string::npos)
        << missing.out;

    GameRun script = Game("--input /nonexistent/drawing.txt --frames 1", data);
    EXPECT_EQ(script.code, 1);
    EXPECT_NE(script.out.find("/nonexistent/drawing.txt: cannot open the input script"), std::string::npos) << script.out;
}

TEST_F(GameCommand, TheStoredLevelSurvivesARestart) {
    const std::string data = dataDir().string();
    GameRun first = Game("--seconds 25 --platform android --input " + std::string(QUILL_CONTENT_DIR) +
                         "/Replays/level1-skip.txt",
                     data);
    ASSERT_EQ(first.code, 0) << first.out;
    EXPECT_NE(first.out.find("scene 'Scenario_1G' loaded"), std::string::npos) << first.out;
    GameRun second = Game("--frames 5", data);
    EXPECT_EQ(second.code, 0) << second.out;
    // Level 2 is stored now; this build ships only level 1, so the game says so and plays level 1 again.
    EXPECT_NE(second.out.find("no level asset 'LevelData/LevelData_2'; playing level 1"), std::string::npos)
        << second.out;
}

} // namespace
