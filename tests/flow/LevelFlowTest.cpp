/*
 * Tests how LevelManager takes a level from launch, through its scenarios, to the end panel. A
 * test writes level data, launches, waits for the start panel, calls StartLevel and then steps
 * frames until an object, a panel or a logged step shows that the next stage was reached. The
 * cases cover normal play, replay, the stored level number and content errors, which can surface
 * during the launch, a direct call or a later frame.
 */
#include <gtest/gtest.h>

#include "FlowFixture.h"
#include "dialogue/DialogueGate.h"
#include "platform/core/ContentError.h"
#include "platform/sdk/PublisherServices.h"
#include "platform/serialize/Settings.h"

using namespace flow_test;

namespace {

class LevelFlow : public FlowFixture {
protected:
    // Matches the whole entry and ignores order and repeats, so tests that look for a second run
    // clear Steps first.
    bool Has(const std::string& step) const {
        return std::find(Steps().begin(), Steps().end(), step) != Steps().end();
    }
    // The cast is not checked at run time. It holds because the scenario templates of this fixture
    // carry only RecordingSequence.
    RecordingSequence* Sequencer() const {
        return static_cast<RecordingSequence*>(LevelManager::Instance()->Sequencer());
    }
};

TEST_F(LevelFlow, FirstLaunchLoadsLevelOneAndWaitsUnderTheStartPanel) {
    WriteLevel(1, {{"Kitchen", "Scenarios/First"}, {"Park", "Scenarios/Second"}});
    Launch();
    Step();
    EXPECT_EQ(engine::PublisherServices::InitializeCount(), 1);
    EXPECT_EQ(engine::Time::targetFrameRate, 60);
    EXPECT_EQ(engine::Time::vSyncCount, 0);
    EXPECT_EQ(LevelManager::Instance()->CurrentLevelIndex(), 1);
    ASSERT_TRUE(StepUntil([&] { return rt().Find("KitchenTable") != nullptr; }, 300)) << "loaded by name";
    ASSERT_TRUE(StepUntil([&] { return StartPanel()->gameObject()->activeSelf(); }, 300));
    // Three seconds is far longer than the 0.3 s fade-in, so a sequence that began on a timer
    // instead of on StartLevel would show up here.
    StepSeconds(3.0f);
    EXPECT_TRUE(Has("First.Start(first=1)"));
    EXPECT_FALSE(Has("First.Begin")) << "the opening waits for the level to be started";
    EXPECT_FALSE(LevelManager::Instance()->IsStarted());
    EXPECT_FALSE(DialogueGate::AllowsAdvance()) << "dialogue is held until the level starts";
    // The first scenario leaves the template's 0.2 alone, unlike a later scenario, whose cover is
    // set to 1.
    EXPECT_FLOAT_EQ(Sequencer()->OverlayAlpha(), 0.2f) << "the cover keeps its template opacity";

    LevelManager::Instance()->StartLevel();
    EXPECT_TRUE(LevelManager::Instance()->IsStarted());
    EXPECT_TRUE(DialogueGate::AllowsAdvance());
    EXPECT_EQ(LevelManager::Instance()->LevelStartedEvent.Count(), 0u)
        << "the fade-in listener removed itself";
    // At 60 frames a second, 17 frames are about 0.283 s, just short of the 0.3 s fade-in. The two
    // frames after the check bring it to about 0.317 s, so the opening must fall between them.
    Step(17);
    EXPECT_FALSE(Has("First.Begin"));
    Step(2);
    EXPECT_TRUE(Has("First.Begin")) << "after the 0.3 s fade-in";
    LevelManager::Instance()->LevelStartedEvent.Raise(); // a second raise does nothing for this sequencer
    // No further call is needed: the first sequence plays for 0.25 s and hands over by itself,
    // which loads the second scene.
    ASSERT_TRUE(StepUntil([&] { return rt().Find("ParkBench") != nullptr; }, 600));
    ASSERT_TRUE(StepUntil([&] { return Has("Second.Begin"); }, 300));
    EXPECT_TRUE(Has("Second.Start(first=0)"));
    // The start panel belongs to the first scenario only and must not come back for the second.
    EXPECT_FALSE(StartPanel()->gameObject()->activeSelf());
}

TEST_F(LevelFlow, SameSceneTwiceReloadsAFreshCopyAndTheLastScenarioShowsTheEndPanel) {
    WriteLevel(1, {{"Kitchen", "Scenarios/First"}, {"Kitchen", "Scenarios/Second"}});
    Launch();
    ASSERT_TRUE(StepUntil([&] { return StartPanel()->gameObject()->activeSelf(); }, 300));
    Step(2);
    // A Ref turns false once its object is destroyed, while a plain pointer would dangle. That is
    // how the check below tells a reloaded table from the old one with the same name.
    engine::Ref<engine::GameObject> firstTable(rt().Find("KitchenTable"));
    LevelManager::Instance()->StartLevel();
    ASSERT_TRUE(StepUntil([&] { return Has("Second.Begin"); }, 900));
    EXPECT_FALSE(firstTable) << "reloaded, not kept";
    EXPECT_NE(rt().Find("KitchenTable"), nullptr);
    EXPECT_TRUE(Has("Second.Start(first=0)"));
    EXPECT_FLOAT_EQ(Sequencer()->OverlayAlpha(), 1.0f) << "a later scenario's cover is opaque at once";
    ASSERT_TRUE(StepUntil([&] { return EndPanel()->gameObject()->activeSelf(); }, 600));
    // The last hand-over moves the stored number from 1 to 2.
    EXPECT_EQ(engine::Settings::GetInt("CurrentLevelDataIndex", 1), 2);
    EXPECT_NE(rt().Find("KitchenTable"), nullptr) << "the last scene stays under the end panel";
}

TEST_F(LevelFlow, OneScenarioLevelWithLoopKeepsTheStoredNumber) {
    WriteLevel(1, {{"Kitchen", "Scenarios/First"}}, /*loop=*/true);
    Launch();
    ASSERT_TRUE(StepUntil([&] { return StartPanel()->gameObject()->activeSelf(); }, 300));
    Step(2); // a click takes a press and a release: the new sequencer has started by then
    LevelManager::Instance()->StartLevel();
    ASSERT_TRUE(StepUntil([&] { return EndPanel()->gameObject()->activeSelf(); }, 600));
    // The hand-over may end the routine before its last entry is logged, so either entry is
    // accepted.
    EXPECT_TRUE(Has("First.HandedOver") || Has("First.Ending"));
    // Checks for the key itself, since reading with a fallback of 1 could not tell a missing
    // number from a stored 1.
    EXPECT_FALSE(engine::Settings::HasKey("CurrentLevelDataIndex"));
}

// A control bound to NextScenario twice: once the level has ended, further calls change nothing - the
// stored level goes up by one, the end panel is shown once - until LoadLevel plays the level again.
TEST_F(LevelFlow, NextScenarioPastTheEndOfTheLevelDoesNothing) {
    WriteLevel(1, {{"Kitchen", "Scenarios/First"}});
    Launch();
    ASSERT_TRUE(StepUntil([&] { return StartPanel()->gameObject()->activeSelf(); }, 300));
    Step(2);
    LevelManager::Instance()->StartLevel();
    ASSERT_TRUE(StepUntil([&] { return EndPanel()->gameObject()->activeSelf(); }, 600));
    ASSERT_TRUE(LevelManager::Instance()->LevelEnded());
    // Gives the end panel time to finish fading in. Its alpha is then steady at 1, and a second
    // showing that restarted the fade would be visible in the check after the loop.
    StepSeconds(1.0f);
    for (int press = 0; press < 14; ++press) {
        LevelManager::Instance()->NextScenario();
        Step();
    }
    EXPECT_EQ(engine::Settings::GetInt("CurrentLevelDataIndex", 1), 2);
    EXPECT_EQ(LevelManager::Instance()->CurrentLevelIndex(), 2);
    // The level has one scenario, index 0, so 1 is the position just past the end, and it must
    // stay there however often the call is repeated.
    EXPECT_EQ(LevelManager::Instance()->CurrentScenarioIndex(), 1);
    EXPECT_FLOAT_EQ(EndPanel()->canvasGroup->alpha, 1.0f) << "the end panel is not shown again";
    LevelManager::Instance()->LoadLevel();
    EXPECT_FALSE(LevelManager::Instance()->LevelEnded());
    ASSERT_TRUE(StepUntil([&] { return StartPanel()->gameObject()->activeSelf(); }, 600));
}

// A scenario index outside the level - two hand-overs of the last scenario but one, a jump past the end - is
// a content error naming the level asset, not an out-of-range failure that names nothing.
TEST_F(LevelFlow, AScenarioOutsideTheLevelIsAContentErrorNamingTheLevelAsset) {
    WriteLevel(1, {{"Kitchen", "Scenarios/First"}, {"Park", "Scenarios/Second"}});
    Launch();
    ASSERT_TRUE(StepUntil([&] { return StartPanel()->gameObject()->activeSelf(); }, 300));
    Step(2);
    const std::string asset = "LevelData/LevelData_1"; // the asset, by its resource path
    // Valid indexes are 0 and 1: -1 lies below the range, 2 is the first one past it and 7 is well
    // beyond.
    for (int index : {-1, 2, 7}) {
        try {
            LevelManager::Instance()->PlayScenario(index);
            // Reached only if the call returned without throwing.
            ADD_FAILURE() << "scenario " << index << " was played";
        } catch (const engine::ContentError& e) {
            // rfind with position 0 matches only at the start of the message, so the asset's path
            // has to come first.
            EXPECT_EQ(std::string(e.what()).rfind(asset + ": levelScenarios has no entry " +
                                                      std::to_string(index) + " (it has 2)",
                                                  0),
                      0u)
                << e.what();
        }
    }
    // Both hand-overs in one frame: the second ends the level while the first scenario's scene loads, and
    // the load then finds no scenario to set up.
    LevelManager::Instance()->StartLevel();
    // The index goes from 0 to 1 and then to 2, which is one past the last entry.
    LevelManager::Instance()->NextScenario();
    LevelManager::Instance()->NextScenario();
    // The two calls themselves do not report the error. It comes out of a later frame, when the
    // scene load gets to the set-up, so the stepping has to be inside the try.
    try {
        StepSeconds(5.0f);
        ADD_FAILURE() << "the set-up of a scenario past the level went on";
    } catch (const engine::ContentError& e) {
        EXPECT_EQ(std::string(e.what()).rfind(asset + ": levelScenarios has no entry 2", 0), 0u) << e.what();
    }
}

TEST_F(LevelFlow, LoadLevelFromTheEndPanelReplaysWithTheStartPanel) {
    WriteLevel(1, {{"Kitchen", "Scenarios/First"}});
    Launch();
    ASSERT_TRUE(StepUntil([&] { return StartPanel()->gameObject()->activeSelf(); }, 300));
    Step(2); // a click takes a press and a release: the new sequencer has started by then
    LevelManager::Instance()->StartLevel();
    ASSERT_TRUE(StepUntil([&] { return EndPanel()->gameObject()->activeSelf(); }, 600));
    // Leaves the end panel up for half a second before the replay is asked for.
    StepSeconds(0.5f);
    // Removes the entries of the first play, so the Start entry checked below can only come from
    // the replay.
    Steps().clear();
    LevelManager::Instance()->LoadLevel();
    EXPECT_FALSE(LevelManager::Instance()->IsStarted());
    // The replay begins from the end panel, so it counts as coming from the main scene. The first
    // sequencer is therefore started with first=1 and waits under the start panel again.
    EXPECT_TRUE(LevelManager::Instance()->FromMainScene());
    // The first scenario's scene is the one already loaded: the loading screen reports it at once.
    ASSERT_TRUE(StepUntil([&] { return StartPanel()->gameObject()->activeSelf(); }, 300));
    // Waited for separately, because the end panel may still be active when the start panel
    // appears.
    ASSERT_TRUE(StepUntil([&] { return !EndPanel()->gameObject()->activeSelf(); }, 300));
    Step();
    EXPECT_TRUE(Has("First.Start(first=1)"));
    EXPECT_EQ(LevelManager::Instance()->CurrentLevelIndex(), 2) << "advanced for the next launch";
}

// Here LoadLevel is called in the middle of a scenario. The level has to begin again without a
// second StartLevel call and without the start panel.
TEST_F(LevelFlow, LoadLevelWithTheEndPanelHiddenReloadsAndStartsAtOnce) {
    WriteLevel(1, {{"Kitchen", "Scenarios/First"}, {"Park", "Scenarios/Second"}});
    Launch();
    ASSERT_TRUE(StepUntil([&] { return StartPanel()->gameObject()->activeSelf(); }, 300));
    Step(2); // a click takes a press and a release: the new sequencer has started by then
    LevelManager::Instance()->StartLevel();
    ASSERT_TRUE(StepUntil([&] { return Has("First.Begin"); }, 300));
    // "First.Begin" is already in the list; without clearing it the wait below would succeed at
    // once.
    Steps().clear();
    engine::Ref<engine::GameObject> table(rt().Find("KitchenTable"));
    LevelManager::Instance()->LoadLevel();
    ASSERT_TRUE(StepUntil([&] { return Has("First.Begin"); }, 600));
    EXPECT_FALSE(table) << "the active scene was reloaded";
    // The template itself says isFirstSequence is true, so the 0 shows that the flag was changed
    // before Start ran.
    EXPECT_TRUE(Has("First.Start(first=0)")) << "no start panel: the flag was cleared";
    EXPECT_TRUE(LevelManager::Instance()->IsStarted());
    EXPECT_FALSE(StartPanel()->gameObject()->activeSelf());
}

TEST_F(LevelFlow, StoredNumberWithoutALevelFallsBackToLevelOne) {
    WriteLevel(1, {{"Kitchen", "Scenarios/First"}});
    // Has to be stored before Launch, which picks the level. Only level 1 has an asset here, so 7
    // leads nowhere.
    engine::Settings::SetInt("CurrentLevelDataIndex", 7);
    Launch();
    // Checked without stepping a frame: the fallback is settled by the time Launch returns.
    EXPECT_EQ(LevelManager::Instance()->CurrentLevelIndex(), 1);
    ASSERT_NE(LevelManager::Instance()->CurrentLevelData(), nullptr);
    EXPECT_TRUE(LogContains("no level asset 'LevelData/LevelData_7'; playing level 1"));
    ASSERT_TRUE(StepUntil([&] { return StartPanel()->gameObject()->activeSelf(); }, 300));
}

TEST_F(LevelFlow, LevelEntryWithoutASceneNameIsAClearError) {
    // The second entry lacks a scene name, and the error counts entries from zero, hence
    // levelScenarios[1].
    testing_support::WriteFile(content, "LevelData/LevelData_1.json",
                               R"({"levelScenarios": [{"sceneName": "Kitchen"}, {"hasDialogue": false}]})");
    try {
        // The level asset is read during the launch, so the error is thrown here and no frame has
        // to be stepped.
        Launch();
        ADD_FAILURE() << "no error";
    } catch (const engine::ContentError& e) {
        // Searches anywhere in the message, so a folder may stand in front of the file name.
        EXPECT_NE(std::string(e.what()).find(
                      "LevelData_1.json: field 'levelScenarios[1].sceneName': missing scene name"),
                  std::string::npos)
            << e.what();
    }
}

TEST_F(LevelFlow, DialogueIsHandedToTheScenesManagerAndItsAbsenceIsAClearError) {
    // The repeated id is deliberate: only a manager that was really given this asset can complain
    // about it.
    testing_support::WriteFile(
        content, "Dialogue/Level1.json",
        R"({"dialogues": [{"dialogueID": 1, "conversations": [], "dialogueChoices": []},
                                                 {"dialogueID": 1, "conversations": [], "dialogueChoices": []}]})");
    testing_support::WriteFile(
        content, "Scenes/Park.scene.json",
        R"({"objects": [{"name": "ParkBench"}, {"name": "Talk", "components": [{"type": "DialogueManager"}]}]})");
    testing_support::WriteFile(content, "LevelData/LevelData_1.json", R"({"dialogueData": "Dialogue/Level1",
        "levelScenarios": [{"sceneName": "Park", "levelTemplate": "Scenarios/First", "hasDialogue": true},
                           {"sceneName": "Kitchen", "levelTemplate": "Scenarios/Second", "hasDialogue": true}]})");
    Launch();
    // The level's asset reaches the manager: its duplicate ids stop the hand-over with the asset's error.
    try {
        // The return value is ignored, because the wait is expected to end with an exception. If
        // nothing is thrown within 300 frames, the next line fails the test.
        StepUntil(
            [&] { return rt().Find("ParkBench") != nullptr && StartPanel()->gameObject()->activeSelf(); },
            300);
        ADD_FAILURE() << "the duplicate ids were not reported";
    } catch (const engine::ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("dialogueID 1 is used twice"), std::string::npos) << e.what();
    }
}

// The fixture's Kitchen scene holds only a table. The dialogue asset is valid but empty, so the
// missing manager is what the error has to be about.
TEST_F(LevelFlow, DialogueForASceneWithoutADialogueManagerIsAClearError) {
    testing_support::WriteFile(content, "Dialogue/Level1.json", R"({"dialogues": []})");
    testing_support::WriteFile(content, "LevelData/LevelData_1.json", R"({"dialogueData": "Dialogue/Level1",
        "levelScenarios": [{"sceneName": "Kitchen", "levelTemplate": "Scenarios/First", "hasDialogue": true}]})");
    Launch();
    try {
        // The launch itself succeeds; the problem is found only in later frames, once the scene is
        // there to be searched.
        StepUntil([&] { return StartPanel()->gameObject()->activeSelf(); }, 300);
        ADD_FAILURE() << "no error";
    } catch (const engine::ContentError& e) {
        EXPECT_NE(std::string(e.what()).find(
                      "levelScenarios[0] has hasDialogue set, but scene 'Kitchen' has no DialogueManager"),
                  std::string::npos)
            << e.what();
    }
}

TEST_F(LevelFlow, SecondSingletonsDestroyThemselves) {
    WriteLevel(1, {{"Kitchen", "Scenarios/First"}});
    Launch();
    // Kept as a Ref so that the comparison below would also notice the first manager being
    // destroyed.
    engine::Ref<LevelManager> first = LevelManager::Instance();
    // One object carries both extra managers, and the whole object has to be gone after a single
    // frame, not just its components.
    engine::GameObject* extra = Create("Extra");
    extra->AddComponent<GameManager>();
    extra->AddComponent<LevelManager>();
    Step();
    EXPECT_EQ(LevelManager::Instance(), first);
    EXPECT_EQ(rt().Find("Extra"), nullptr);
    // Still 1 after the extra managers were added, so the services were not initialized a second
    // time.
    EXPECT_EQ(engine::PublisherServices::InitializeCount(), 1);
}

} // namespace
