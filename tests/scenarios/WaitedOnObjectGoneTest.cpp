// An object a scenario script waits on is destroyed while it waits: the script stops at that wait with
// one error line naming the scene, the script and the field, nothing after the wait runs (the old scripts
// went on with the destroyed reference and crashed), and the rest of the game keeps working: frames go
// on, and the level moves to its next scenario when asked.
#include "ScenarioHarness.h"
#include "flow/LevelManager.h"
#include "platform/core/GameObject.h"

namespace scenarios_test {
namespace {

struct GoneCase {
    const char* name;
    const char* scenarioTemplate;
    const char* script;
    const char* drawing;     // the symbol drawn first, or "" when the object goes during the opening
    const char* destroyWhen; // the step after which the object is destroyed
    const char* object;      // the object destroyed
    const char* field;       // the script's field that referred to it
    const char* neverAfter;  // a step the script would have taken after the wait
};

void PrintTo(const GoneCase& c, std::ostream* os) {
    *os << c.name;
}

class WaitedOnObjectGone : public ScenarioHarness, public ::testing::WithParamInterface<GoneCase> {};

TEST_P(WaitedOnObjectGone, TheScriptStopsThereWithOneLineAndTheGameGoesOn) {
    const GoneCase& c = GetParam();
    LaunchLevel(c.scenarioTemplate);
    if (*c.drawing) {
        ASSERT_TRUE(RunUntilDrawingOpen()) << Describe(seen);
        DrawAndSubmit(c.drawing);
    }
    ASSERT_TRUE(RunUntilSeen(c.destroyWhen, 2400)) << Describe(seen);
    const std::string where =
        rt().activeScene()->name() + ": " + c.script + " on '" + Sequencer()->GetName() + "': ";
    ASSERT_TRUE(Find(c.object)) << c.object;
    engine::Object::Destroy(Find(c.object));
    Seconds(6.0f);

    const std::string stop =
        "error: " + where + c.field + " was destroyed while the script waited on it; the script stops here";
    int stops = 0;
    for (const std::string& line : LogLines())
        if (line.find("the script stops here") != std::string::npos) {
            ++stops;
            EXPECT_EQ(line, stop);
        }
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(FrameOf(c.neverAfter), -1) << c.neverAfter << " came after the wait:\n" << Describe(seen);
    EXPECT_EQ(FrameOf("next scenario"), -1) << "the stopped script never hands over";

    // The level goes on when asked.
    LevelManager::Instance()->NextScenario();
    ASSERT_TRUE(RunUntilSeen("next scenario")) << Describe(seen);
    ASSERT_TRUE(
        RunUntil([&] { return rt().activeScene() && rt().activeScene()->name() == "NextRoom"; }, 600));
    Seconds(1.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WaitedOnObjectGone,
    ::testing::Values(
        // The mother goes while the opening waits for her first speech; the drawing would open next.
        GoneCase{"1A_mother", "Test_1A", "ScenarioSequence_1A", "", "Mom tweener on", "Mom", "momAnimator",
                 "drawing opens (choices)"},
        // The leash's tweener goes while ending one waits for it to arrive.
        GoneCase{"1B_leash", "Test_1B", "ScenarioSequence_1B", "Check", "LeashTweener tweener on",
                 "LeashTweener", "leashTweener", "Dog choice 1"},
        // The rope's tweener goes while ending two waits for it.
        GoneCase{"1C_rope", "Test_1C", "ScenarioSequence_1C", "Cross", "RopeTweener tweener on",
                 "RopeTweener", "ropeTweener", "Item under RopeEnd keeping world"},
        // The flower's tweener goes while ending one waits for it.
        GoneCase{"1D_flower", "Test_1D", "ScenarioSequence_1D", "Check", "FlowerTweener tweener on",
                 "FlowerTweener", "flowerTweener", "Heart played"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace scenarios_test
