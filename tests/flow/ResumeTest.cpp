// Where the player left: the scenario stored as it starts and cleared at the level's end, the start panel's
// offer at the next launch (continue from there, or start over; the story complete after the last level),
// a scenario replayed from its start, and each scene's song across the loading screen.
#include <filesystem>

#include <gtest/gtest.h>

#include "FlowFixture.h"
#include "flow/StartPanel.h"
#include "platform/audio/AudioSystem.h"
#include "platform/serialize/Settings.h"
#include "platform/ui/Text.h"

using namespace flow_test;

namespace {

const std::string kKey = LevelManager::Prefix_CurrentScenarioIndex;

class Resume : public FlowFixture {
protected:
    bool Has(const std::string& step) const {
        return std::find(Steps().begin(), Steps().end(), step) != Steps().end();
    }
    int Count(const std::string& step) const {
        return static_cast<int>(std::count(Steps().begin(), Steps().end(), step));
    }
    LevelManager& Level() const { return *LevelManager::Instance(); }
    ::StartPanel& Offers() const { return *StartPanel()->GetComponent<::StartPanel>(); }
    // The stored scenario, or -1 when none is.
    static int Stored() { return engine::Settings::HasKey(kKey) ? engine::Settings::GetInt(kKey, -9) : -1; }
    bool WaitForStartPanel() {
        return StepUntil([&] { return StartPanel()->gameObject()->activeSelf() && !ViewActive(); }, 600);
    }
    // Three scenarios, the last in the first one's scene.
    void WriteThree() {
        WriteLevel(
            1,
            {{"Kitchen", "Scenarios/First"}, {"Park", "Scenarios/Second"}, {"Kitchen", "Scenarios/Third"}});
    }
};

TEST_F(Resume, TheScenarioIsStoredAsItStartsAndClearedWhenTheLevelEnds) {
    WriteThree();
    Launch();
    ASSERT_TRUE(WaitForStartPanel());
    EXPECT_EQ(Offers().Offered(), ::StartPanel::Offer::NewLevel);
    EXPECT_EQ(Stored(), -1) << "nothing is stored under the start panel";
    Level().StartLevel();
    // At each scenario's opening, what the file holds.
    std::vector<std::pair<std::string, int>> seen;
    for (const char* label : {"First", "Second", "Third"}) {
        ASSERT_TRUE(StepUntil([&] { return Has(std::string(label) + ".Begin"); }, 1200)) << label;
        seen.emplace_back(label, Stored());
    }
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, int>>{{"First", 0}, {"Second", 1}, {"Third", 2}}));
    ASSERT_TRUE(StepUntil([&] { return Level().LevelEnded(); }, 1200));
    EXPECT_EQ(Stored(), -1) << "the end of the level leaves nothing to continue";
    EXPECT_EQ(engine::Settings::GetInt("CurrentLevelDataIndex", 1), 2)
        << "the level number's rule is unchanged";
}

// A launch with a stored scenario: Continue enters that scenario's scene (its opening runs, the first
// scenario's never does); Start over plays the level from its first scenario.
class ResumeChoice : public Resume, public testing::WithParamInterface<bool> {};

TEST_P(ResumeChoice, ALaunchOffersToContinueFromTheStoredScenarioOrStartOver) {
    const bool takeContinue = GetParam();
    WriteThree();
    engine::Settings::SetInt(kKey, 1);
    Launch();
    ASSERT_TRUE(WaitForStartPanel());
    EXPECT_EQ(Offers().Offered(), ::StartPanel::Offer::Continue);
    EXPECT_TRUE(Offers().continueLevel->activeSelf());
    EXPECT_FALSE(Offers().newLevel->activeSelf());
    EXPECT_EQ(Offers().continueCaption->text, "scene 2 of 3");
    EXPECT_EQ(Level().StoredScenarioIndex(), 1);
    EXPECT_FALSE(Level().IsStarted());
    if (takeContinue) {
        Level().ContinueLevel();
        Level().StartLevel(); // a second tap on the other choice, too late
        ASSERT_TRUE(StepUntil([&] { return Has("Second.Begin"); }, 600));
        EXPECT_NE(rt().Find("ParkBench"), nullptr) << "the stored scenario's scene";
        EXPECT_FALSE(Has("First.Begin")) << "the first scenario's opening never ran";
        EXPECT_TRUE(Level().IsStarted());
        EXPECT_EQ(Level().CurrentScenarioIndex(), 1);
        EXPECT_EQ(Stored(), 1);
        ASSERT_TRUE(StepUntil([&] { return Has("Third.Begin"); }, 1200)) << "and the level plays on";
        EXPECT_EQ(Stored(), 2);
    } else {
        Level().StartLevel();
        ASSERT_TRUE(StepUntil([&] { return Has("First.Begin"); }, 600));
        EXPECT_EQ(Stored(), 0);
        EXPECT_EQ(Level().StoredScenarioIndex(), -1);
        Level().ContinueLevel(); // nothing is offered any more
        Step(60);
        EXPECT_EQ(Level().CurrentScenarioIndex(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Choices, ResumeChoice, testing::Bool(),
                         [](const auto& info) { return info.param ? "Continue" : "StartOver"; });

// A stored scenario that is not a later one of the level (the first, or one a changed level or an edited
// file leaves outside it) offers the plain start; one outside the level says so in the log.
class StoredOutside : public Resume, public testing::WithParamInterface<std::pair<int, bool>> {};

TEST_P(StoredOutside, IsNotOffered) {
    const auto [stored, logged] = GetParam();
    WriteThree();
    engine::Settings::SetInt(kKey, stored);
    Launch();
    ASSERT_TRUE(WaitForStartPanel());
    EXPECT_EQ(Offers().Offered(), ::StartPanel::Offer::NewLevel);
    EXPECT_EQ(Level().StoredScenarioIndex(), -1);
    EXPECT_EQ(
        LogContains("the stored " + kKey + " " + std::to_string(stored) +
                    " is not a scenario of 'LevelData/LevelData_1' (it has 3); the level starts from its "
                    "beginning"),
        logged);
    Level().ContinueLevel(); // nothing to continue
    Step(60);
    EXPECT_FALSE(Level().IsStarted());
}

INSTANTIATE_TEST_SUITE_P(Values, StoredOutside,
                         testing::Values(std::pair{0, false}, std::pair{3, true}, std::pair{-4, true}));

TEST_F(Resume, PastTheLastLevelTheStartPanelSaysTheStoryIsCompleteAndPlaysItAgain) {
    WriteThree();
    engine::Settings::SetInt("CurrentLevelDataIndex", 2); // level 1 was finished; there is no level 2
    Launch();
    ASSERT_TRUE(WaitForStartPanel());
    EXPECT_TRUE(Level().StoryComplete());
    EXPECT_EQ(Offers().Offered(), ::StartPanel::Offer::StoryComplete);
    EXPECT_TRUE(Offers().storyComplete->activeSelf());
    EXPECT_FALSE(Offers().newLevel->activeSelf());
    EXPECT_TRUE(LogContains("LevelManager: the story is complete; the start panel offers to play it again"));
    Level().StartLevel(); // "Play it again"
    ASSERT_TRUE(StepUntil([&] { return Has("First.Begin"); }, 600));
    EXPECT_EQ(Level().CurrentLevelIndex(), 1);
}

TEST_F(Resume, RestartReplaysTheScenarioFromItsStartAndOnlyWhileOneIsPlaying) {
    WriteThree();
    Launch();
    ASSERT_TRUE(WaitForStartPanel());
    EXPECT_FALSE(Level().CanRestartScenario()) << "under the start panel";
    Level().StartLevel();
    ASSERT_TRUE(StepUntil([&] { return ViewActive(); }, 1200)) << "the first hand-over";
    EXPECT_FALSE(Level().CanRestartScenario()) << "while a scene loads";
    ASSERT_TRUE(StepUntil([&] { return Has("Second.Opened"); }, 1200));
    engine::GameObject* bench = rt().Find("ParkBench");
    ASSERT_TRUE(Level().CanRestartScenario());
    Level().RestartScenario();
    Level().RestartScenario(); // a second tap while it reloads does nothing more
    ASSERT_TRUE(StepUntil([&] { return Count("Second.Begin") == 2; }, 1200));
    EXPECT_NE(rt().Find("ParkBench"), bench) << "the scene was loaded afresh";
    EXPECT_EQ(Count("Second.HandedOver"), 0) << "the old script did not hand over";
    EXPECT_EQ(Level().CurrentScenarioIndex(), 1);
    EXPECT_TRUE(LogContains("LevelManager: restarting scenario 1 ('Park')"));
    ASSERT_TRUE(StepUntil([&] { return Has("Third.Begin"); }, 1200)) << "the replayed scenario hands over";
    EXPECT_EQ(Count("Third.Begin"), 1);
    ASSERT_TRUE(StepUntil([&] { return Level().LevelEnded(); }, 1200));
    EXPECT_FALSE(Level().CanRestartScenario()) << "after the level's end";
}

// Each scene's song plays from the start of its load, so it fades in across the loading screen while the
// one before fades out, and the next scene's song is made while this one plays.
TEST_F(Resume, EachSceneHasItsSongAcrossTheLoadingScreen) {
    namespace fs = std::filesystem;
    const fs::path audio = fs::path(QUILL_CONTENT_DIR) / "Audio";
    fs::create_directories(content / "Audio/Music");
    fs::copy(audio / "Instruments", content / "Audio/Instruments", fs::copy_options::recursive);
    fs::copy_file(audio / "Music/Scenario_1A.json", content / "Audio/Music/Kitchen.json");
    fs::copy_file(audio / "Music/Scenario_1B.json",
                  content / "Audio/Music/Park.json"); // no shared instrument
    WriteThree();
    engine::audio::AudioSystem& mix = engine::audio::InstallAudio(rt(), nullptr);
    Launch();
    Step();
    EXPECT_EQ(mix.music(), "Kitchen") << "from the first load";
    ASSERT_TRUE(StepUntil([&] { return StartPanel()->gameObject()->activeSelf(); }, 600))
        << "the kitchen is set up";
    EXPECT_GT(mix.bank().pending(), 0u) << "the park's song is being made while the kitchen plays";
    ASSERT_TRUE(StepUntil([&] { return mix.bank().pending() == 0; }, 1200)) << "made a note a frame";
    ASSERT_TRUE(WaitForStartPanel());
    Level().StartLevel();
    ASSERT_TRUE(StepUntil([&] { return ViewActive(); }, 1200));
    EXPECT_EQ(mix.music(), "Park") << "crossfaded as the loading screen comes";
    ASSERT_TRUE(StepUntil([&] { return Has("Third.Begin"); }, 1200));
    EXPECT_EQ(mix.music(), "Kitchen");
}

} // namespace
