/*
 * Checks how the loading screen runs a load: it fades in, shows a progress bar or a white screen,
 * reports the finished load to its listeners, holds for a while and fades out. Tests on the shared
 * instance call LaunchWithoutLevel first, so that the level manager starts no loads of its own.
 * They then step the game by hand at 60 frames a second, so 0.5 s is 30 frames. The last test
 * wires up a screen of its own in another scene instead.
 */
#include <gtest/gtest.h>

#include "FlowFixture.h"

using namespace flow_test;

namespace {

class Loading : public FlowFixture {
protected:
    Loading() {
        WriteLevel(1, {{"Kitchen", ""}});
        // No level manager start: drive the loading screen directly.
    }
    // Dereferences the instance unchecked, so this and the helpers below are usable only after
    // LaunchWithoutLevel.
    LoadingScreen& L() { return *LoadingScreen::Instance(); }
    float Fill() { return L().progressBar->fillAmount; }
    bool ProgressShown() { return L().progressBarScreen->activeSelf(); }
    bool WhiteShown() { return L().whiteScreen->activeSelf(); }
    void LaunchWithoutLevel() {
        Launch();
        // Take the level manager out of the way so the test drives every load itself.
        LevelManager::Instance()->SetEnabled(false);
    }
};

// The listener is added before the load starts and stays registered, so it also counts the Kitchen
// load at the end.
TEST_F(Loading, FakeProgressFillsHalfInHalfASecondWaitsForTheLoadThenTheRest) {
    LaunchWithoutLevel();
    std::vector<std::string> completed;
    L().AddLoadingNewSceneCompletedListener([&](std::string s) { completed.push_back(s); });
    L().StartLoadingNewScene("Park", "", false);
    EXPECT_TRUE(ViewActive());
    EXPECT_TRUE(ProgressShown());
    EXPECT_FALSE(WhiteShown());
    Step(30); // fade-in 0.5 s
    EXPECT_FLOAT_EQ(L().canvasGroup->alpha, 1.0f);
    // The scene load is started in frame 31 and done in frame 32; the bar still takes 0.5 s to its half.
    Step(30);
    // Half the bar in 30 frames is about 0.017 a frame, so the tolerance of 0.02 forgives being
    // one frame early or late.
    EXPECT_NEAR(Fill(), 0.5f, 0.02f);
    EXPECT_TRUE(completed.empty());
    Step(31);
    EXPECT_NEAR(Fill(), 1.0f, 0.02f);
    ASSERT_EQ(completed.size(), 1u) << "reported as soon as the load and the bar are done, before the hold";
    EXPECT_EQ(completed[0], "Park");
    EXPECT_TRUE(ViewActive());
    EXPECT_FLOAT_EQ(L().canvasGroup->alpha, 1.0f);
    ASSERT_TRUE(StepUntil([&] { return !ViewActive(); }, 120));
    EXPECT_TRUE(L().HasShownProgressBar());

    // Later loads show the white screen.
    L().StartLoadingNewScene("Kitchen", "", false);
    EXPECT_TRUE(WhiteShown());
    EXPECT_FALSE(ProgressShown());
    ASSERT_TRUE(StepUntil([&] { return !ViewActive(); }, 300));
    EXPECT_EQ(completed.size(), 2u);
}

// The listener is added only after the first load is over, so completed holds nothing but the
// reload's report.
TEST_F(Loading, ReloadReportsAnEmptyNameAfterTheHold) {
    LaunchWithoutLevel();
    L().StartLoadingNewScene("Kitchen", "", false);
    ASSERT_TRUE(StepUntil([&] { return !ViewActive(); }, 300));
    // The reference turns false once its object is destroyed, which shows the frame in which the
    // old scene went away.
    engine::Ref<engine::GameObject> table(rt().Find("KitchenTable"));
    std::vector<std::pair<std::string, long>> completed;
    L().AddLoadingNewSceneCompletedListener(
        [&](std::string s) { completed.emplace_back(s, engine::Time::frameCount); });
    long begin = engine::Time::frameCount;
    L().ReloadCurrentScene();
    long loadedAt = -1;
    ASSERT_TRUE(StepUntil(
        [&] {
            // Keeps only the first frame without the table. If the table never went away, loadedAt
            // would stay -1 and the hold check would pass by accident, but the fade-in check after
            // it would fail.
            if (loadedAt < 0 && !table) loadedAt = engine::Time::frameCount;
            return !completed.empty();
        },
        300));
    EXPECT_EQ(completed[0].first, "");
    EXPECT_GE(completed[0].second - loadedAt, 30) << "after the 0.5 s hold";
    EXPECT_GT(loadedAt, begin + 29) << "after the fade-in";
}

// Asking for the scene that is already loaded must leave its objects alive, unlike a reload, and
// still report the scene's name rather than an empty one.
TEST_F(Loading, AlreadyLoadedSceneReportsAtOnceAndStillHoldsAndFades) {
    LaunchWithoutLevel();
    L().StartLoadingNewScene("Kitchen", "", false);
    ASSERT_TRUE(StepUntil([&] { return !ViewActive(); }, 300));
    engine::Ref<engine::GameObject> table(rt().Find("KitchenTable"));
    int completions = 0;
    L().AddLoadingNewSceneCompletedListener([&](std::string s) {
        EXPECT_EQ(s, "Kitchen");
        ++completions;
    });
    L().StartLoadingNewScene("Kitchen", "", false);
    // These 30 frames are just the fade-in. A real load, as in the first test, has still not
    // reported after 60.
    Step(30);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(table) << "nothing was loaded";
    EXPECT_TRUE(ViewActive());
    ASSERT_TRUE(StepUntil([&] { return !ViewActive(); }, 120));
}

TEST_F(Loading, FadeInAlwaysStartsFromZeroAndEmptyLoadKeepsTheProgressView) {
    LaunchWithoutLevel();
    // A value other than 0 or 1, so a fade that went on from the current opacity would be noticed.
    L().canvasGroup->alpha = 0.7f;
    L().StartEmptyLoading();
    EXPECT_FLOAT_EQ(L().canvasGroup->alpha, 0.0f);
    ASSERT_TRUE(StepUntil([&] { return !ViewActive(); }, 300));
    EXPECT_FALSE(L().HasShownProgressBar());
    L().StartLoadingNewScene("Park", "", false);
    EXPECT_TRUE(ProgressShown()) << "an empty load does not use up the launch progress view";
}

// The progress view belongs to the first load of the launch scene. In any other scene the flag
// must already read as used up before anything has been loaded.
TEST_F(Loading, NotInTheLaunchSceneNeverShowsProgress) {
    engine::Scene* other = rt().CreateScene("Elsewhere");
    rt().SetActiveScene(other);
    engine::GameObject* go = Create("LS");
    auto* view = Create("View", go->transform());
    auto* group = view->AddComponent<engine::CanvasGroup>();
    auto* white = Create("White", view->transform());
    auto* progress = Create("Progress", view->transform());
    // Awake has no wiring to work with here, as the references are assigned only after the
    // component is added. They must be in place before StartEmptyLoading, which uses them.
    auto* ls = go->AddComponent<LoadingScreen>();
    ls->loadingScreen = view;
    ls->canvasGroup = group;
    ls->whiteScreen = white;
    ls->progressBarScreen = progress;
    EXPECT_TRUE(ls->HasShownProgressBar());
    ls->StartEmptyLoading();
    EXPECT_TRUE(white->activeSelf());
    EXPECT_FALSE(progress->activeSelf());
}

} // namespace
