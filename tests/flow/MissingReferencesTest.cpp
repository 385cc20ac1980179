// A required reference left out of the scene data stops the game with a content error naming the
// component's object and the field, never with a null dereference.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>

#include "FlowFixture.h"
#include "flow/Scenario.h"
#include "loading/FadeOnEnable.h"

using namespace flow_test;

namespace {

// Declared ahead because the two types need each other: the fixture takes Case as its parameter
// type, and Case holds a function that takes the fixture.
struct Case;

// The using declarations make the fixture's helpers public. The functions in kCases are plain
// lambdas, not members, and could not call them otherwise.
class MissingReference : public FlowFixture, public testing::WithParamInterface<Case> {
public:
    using FlowFixture::Launch;
    using FlowFixture::WriteLevel;
    using RuntimeFixture::Create;
    using RuntimeFixture::Step;
    using RuntimeFixture::StepUntil;
    // A loading screen with its view and opacity, so each case can take away the one it is about.
    LoadingScreen* MakeLoadingScreen() {
        // The object's name matters: the expected messages quote it as 'LS'.
        engine::GameObject* go = Create("LS");
        engine::GameObject* view = Create("View", go->transform());
        auto* ls = go->AddComponent<LoadingScreen>();
        ls->loadingScreen = view;
        ls->canvasGroup = view->AddComponent<engine::CanvasGroup>();
        return ls;
    }
};

// One way to leave a reference out. The run function must end in a ContentError, either from its
// last call or from a frame it steps.
struct Case {
    // Also becomes the test's name once the other characters are stripped, so two cases must
    // differ in their letters or digits.
    const char* name;
    std::function<void(MissingReference&)> run; // sets up, then triggers the use
    // Looked up as a part of the error's text, so the error may say more around it.
    const char* message;
};

// To cover another required reference, add an entry here; the test body stays the same.
const Case kCases[] = {
    {"later scenario without its cover",
     [](MissingReference& t) {
         t.Create("Scenario")->AddComponent<RecordingSequence>(); // not first: its Start sets the cover
         t.Step();
     },
     "ScenarioSequencer on 'Scenario' has no canvasGroup"},
    {"loading screen without its view",
     [](MissingReference& t) {
         LoadingScreen* ls = t.MakeLoadingScreen();
         // The screen is built whole and then loses one reference, so the error can only be about
         // that one.
         ls->loadingScreen.Reset();
         ls->StartEmptyLoading();
     },
     "LoadingScreen on 'LS' has no loadingScreen"},
    {"loading screen without its opacity",
     [](MissingReference& t) {
         LoadingScreen* ls = t.MakeLoadingScreen();
         ls->canvasGroup.Reset();
         ls->StartEmptyLoading();
     },
     "LoadingScreen on 'LS' has no canvasGroup"},
    {"fade-on-enable without its opacity",
     [](MissingReference& t) {
         engine::GameObject* go = t.Create("Hint");
         // The component is added while its object is inactive, so it is first enabled by the
         // SetActive(true) below, and the error comes out of that call.
         go->SetActive(false);
         go->AddComponent<FadeOnEnable>();
         go->SetActive(true);
     },
     "FadeOnEnable on 'Hint' has no canvasGroup"},
    {"scenario step without its choice panel",
     [](MissingReference& t) { t.Create("Step")->AddComponent<Scenario>()->OnStepStarted(); },
     "Scenario on 'Step' has no choicePanel"},
    {"level manager without a loading screen",
     [](MissingReference& t) {
         t.WriteLevel(1, {{"Kitchen", "Scenarios/Second"}});
         // Launch is not called, so no loading screen exists when the manager wants to load
         // Kitchen.
         t.Create("Managers")->AddComponent<LevelManager>();
         t.Step(); // its Start loads the first scenario
     },
     "LevelManager on 'Managers': there is no LoadingScreen to load 'Kitchen'"},
    {"level manager without a start panel",
     [](MissingReference& t) {
         t.WriteLevel(1, {{"Kitchen", "Scenarios/First"}});
         t.Launch();
         // Launch has to come first, as it provides the manager whose reference is taken away.
         LevelManager::Instance()->startPanel.Reset();
         // The result is ignored because the error should cut the wait short. Without one, the
         // wait ends after at most 300 frames and the test reports the missing error.
         t.StepUntil([] { return static_cast<bool>(LevelManager::Instance()->Sequencer()); }, 300);
     },
     "LevelManager on 'Managers' has no startPanel"},
    {"level manager without an end panel",
     [](MissingReference& t) {
         t.WriteLevel(1, {{"Kitchen", "Scenarios/First"}});
         t.Launch();
         t.Step();
         LevelManager::Instance()->endPanel.Reset();
         // With a single scenario in the level, moving on means ending the level, which needs the
         // end panel.
         LevelManager::Instance()->NextScenario(); // the only scenario has finished
     },
     "LevelManager on 'Managers' has no endPanel"},
};

// Only a ContentError counts as the clear error. Any other exception leaves the body uncaught, and
// the test framework reports it as a failure.
TEST_P(MissingReference, IsAClearError) {
    const Case& c = GetParam();
    try {
        c.run(*this);
        ADD_FAILURE() << c.name << ": no error";
    } catch (const engine::ContentError& e) {
        EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Flow, MissingReference, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) {
                             // The framework accepts only letters, digits and underscores in a
                             // test name, so "loading screen without its view" becomes
                             // "loadingscreenwithoutitsview".
                             std::string n;
                             // The cast to unsigned char in the loop is needed because isalnum is
                             // undefined for negative values other than EOF, which a plain char
                             // can hold.
                             for (const char* p = info.param.name; *p; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p))) n += *p;
                             return n;
                         });

} // namespace
