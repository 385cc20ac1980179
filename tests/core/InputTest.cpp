/*
 * Feeds scripted and fixture-made pointer events into the input layer and checks the state a game
 * reads after each frame. Events are queued first and take effect at the next Step, so each check
 * follows the Step that consumed its event. Button-down and button-up hold for a single frame,
 * while held and the position carry over.
 */
#include <gtest/gtest.h>

#include "platform/core/ContentError.h"
#include "platform/input/model/Input.h"
#include "platform/input/model/ScriptedInput.h"
#include "support/RuntimeFixture.h"

using namespace engine;

namespace {

class InputTest : public testing_support::RuntimeFixture {};

TEST_F(InputTest, PressHoldReleaseAcrossFrames) {
    // The event for f2 shows up in seen[1], after the second Step, and f4 in seen[3]. The uneven
    // spacing and line ends in the text must parse too.
    auto script = ScriptedInput::Parse("f2 press 100 200\nf3 move 110 210\n f4 release\n", "test");
    Input::AddSource(script);
    struct Seen {
        bool down, held, up;
        float x;
    };
    std::vector<Seen> seen;
    for (int i = 0; i < 5; ++i) {
        Step();
        seen.push_back({Input::GetMouseButtonDown(0), Input::GetMouseButton(0), Input::GetMouseButtonUp(0),
                        Input::mousePosition().x});
    }
    EXPECT_FALSE(seen[0].held);
    EXPECT_TRUE(seen[1].down && seen[1].held);
    EXPECT_TRUE(!seen[2].down && seen[2].held);
    EXPECT_FLOAT_EQ(seen[2].x, 110.0f);
    EXPECT_TRUE(seen[3].up && !seen[3].held);
    EXPECT_FALSE(seen[4].up);
    EXPECT_EQ(Input::touchCount(), 0) << "the mouse makes no touches";
}

// One finger feeds both the touch list and mouse button 0. The move from x 50 to 70 gives a delta
// of 20, and a frame without movement turns the phase to Stationary. An ended touch stays listed
// for one frame, after which asking for it is a usage error.
TEST_F(InputTest, FirstTouchAlsoDrivesTheMouseButton) {
    Press(50, 60, true);
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    Move(70, 60, true);
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).deltaPosition.x, 20.0f);
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    Release(true);
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    Step();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_THROW(Input::GetTouch(0), UsageError);
}

TEST_F(InputTest, ScriptErrorsNameTheLine) {
    const char* bad[] = {"x press 1 2", "0.5 jump", "0.5 press 1", "f-1 press 1 2", "0.5 press 1 2 3", "mode pen",
                         // nothing out of range or half-given is taken
                         "inf press 1 2", "nan press 1 2", "1e400 press 1 2", "f1.5 press 1 2", "f99999999999999999999 move 1 2",
                         "0.5 press 1 inf", "0.5 move nan 2", "0.5 release 3", "0.5 release 3 4 5", "mode touch extra",
                         "mode"};
    for (const char* line : bad) {
        try {
            ScriptedInput::Parse(std::string("# ok\n") + line, "drawing.txt");
            ADD_FAILURE() << line;
        } catch (const ContentError& e) {
            EXPECT_EQ(std::string(e.what()).rfind("drawing.txt:2:", 0), 0u) << e.what();
        }
    }
}

} // namespace
