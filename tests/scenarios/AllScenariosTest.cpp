// What all the scenario scripts share: a drawing whose choice index is neither 0 nor 1 is not reported,
// and such a result closes the drawing phase and starts nothing; a scene without a loading screen fades
// its cover at once.
#include "ScenarioHarness.h"

#include <algorithm>

#include "gestures/GestureInputHandler.h"
#include "gestures/GestureManager.h"
#include "platform/core/ContentError.h"

namespace scenarios_test {
namespace {

struct Script {
    const char* scenarioTemplate;
    const char* character; // the character whose first speech is held while the cover fades
    bool makesItem;        // the scene has an output handler
};

std::string Name(const Script& s) {
    return std::string(s.scenarioTemplate).substr(5);
}

class OtherChoiceIndex : public ScenarioHarness, public ::testing::WithParamInterface<Script> {};

TEST_P(OtherChoiceIndex, ClosesTheDrawingPhaseAndStartsNoEnding) {
    // The set's second symbol carries choice index 2. The input handler never reports such a drawing,
    // which would leave the scene standing still: the drawing phase stays open for another try.
    LaunchLevel(GetParam().scenarioTemplate, {{"gestureDataSO", "GestureSet/ThirdChoice"}});
    ASSERT_TRUE(RunUntilDrawingOpen()) << Describe(seen);
    const size_t drawn = seen.size();
    DrawAndSubmit("Cross");
    Seconds(2);
    EXPECT_EQ(seen.size(), drawn) << Describe(seen);
    ASSERT_TRUE(GestureManager::Instance()->IsDrawing());
    const auto& log = LogLines();
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& l) {
        return l.rfind("Cross ", 0) == 0;
    })) << "the recognition is logged all the same";
    // Handed such a result all the same, the script closes the phase and starts nothing.
    const size_t before = seen.size();
    GestureManager::Instance()->InputHandler()->OnRecognizedEvent.Raise(GestureResult{"Cross", 1.0f, 2, {}});
    Seconds(8);
    std::vector<Seen> after(seen.begin() + static_cast<long>(before), seen.end());
    ASSERT_FALSE(after.empty()) << Describe(seen);
    std::vector<Expected> expected = {{Later(), "DrawCam off"}};
    if (GetParam().makesItem) expected.push_back({SameFrame(), "Item made hidden"});
    expected.push_back({Later(), "drawing closed"});
    EXPECT_EQ(Compare(after, expected), "");
    // Nothing after the phase has closed: no ending, no hand-over.
    EXPECT_EQ(after.back().what, "drawing closed") << Describe(after);
}

INSTANTIATE_TEST_SUITE_P(TwoChoiceScenes, OtherChoiceIndex,
                         ::testing::Values(Script{"Test_1A", "Mom", true}, Script{"Test_1B", "Dog", true},
                                           Script{"Test_1C", "Bully", true}, Script{"Test_1D", "Gf", true},
                                           Script{"Test_1E", "Teacher", false}),
                         [](const auto& info) { return Name(info.param); });

class WithoutLoadingScreen : public ScenarioHarness, public ::testing::WithParamInterface<Script> {};

TEST_P(WithoutLoadingScreen, TheOpeningFadesTheCoverAtOnce) {
    LoadWithoutLevel(GetParam().scenarioTemplate);
    Seconds(1);
    const std::string who = GetParam().character;
    // Start-up makes the cover opaque and the opening starts its 0.5 s fade in the same frame (the fade's
    // first step runs in that frame too); the held speech runs at speed in the frame after it completes.
    ASSERT_FALSE(seen.empty());
    const long start = seen.front().frame;
    EXPECT_EQ(FrameOf(who + " speed 0.01"), start) << Describe(seen);
    EXPECT_EQ(FrameOf("cover clear"), start + 29) << Describe(seen);
    EXPECT_EQ(FrameOf(who + " speed 1"), start + 30) << Describe(seen);
}

INSTANTIATE_TEST_SUITE_P(AllScenes, WithoutLoadingScreen,
                         ::testing::Values(Script{"Test_1A", "Mom", true}, Script{"Test_1B", "Dog", true},
                                           Script{"Test_1C", "Bully", true}, Script{"Test_1D", "Gf", true},
                                           Script{"Test_1E", "Teacher", false},
                                           Script{"Test_1F", "Mom", false}, Script{"Test_1G", "Girl", false}),
                         [](const auto& info) { return Name(info.param); });

// A reference the script uses without testing it is checked when the scene starts, naming the field.
struct MissingField {
    const char* scenarioTemplate;
    const char* field;
};

class MissingReference : public ScenarioHarness, public ::testing::WithParamInterface<MissingField> {};

TEST_P(MissingReference, IsAContentErrorNamingTheScriptAndField) {
    const std::string tmpl = GetParam().scenarioTemplate;
    const std::string script = "ScenarioSequence_" + tmpl.substr(5) + " on 'Scenario_" + tmpl.substr(5) + "'";
    try {
        LoadWithoutLevel(tmpl, {{GetParam().field, nullptr}});
        Frame();
        FAIL() << "no error";
    } catch (const engine::ContentError& e) {
        EXPECT_EQ(std::string(e.what()), script + ": " + GetParam().field + " is not set");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fields, MissingReference,
    ::testing::Values(MissingField{"Test_1A", "momAnimator"}, MissingField{"Test_1A", "tapeEndPosition"},
                      MissingField{"Test_1B", "leashEndPosition2"}, MissingField{"Test_1C", "npcManager"},
                      MissingField{"Test_1D", "underwearTweener"},
                      MissingField{"Test_1E", "chalkboardRenderer"}, MissingField{"Test_1F", "babyHolder"},
                      MissingField{"Test_1G", "girlEndPosition"}),
    [](const auto& info) {
        return std::string(info.param.scenarioTemplate).substr(5) + "_" + info.param.field;
    });

} // namespace
} // namespace scenarios_test
