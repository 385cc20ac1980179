/*
 * Feeds pointer and key events into Input, from parsed scripts or pushed straight in, and checks
 * what each frame reports. The frame tests keep to one order: queue the events, call Step(), then
 * read Input, because an event is looked for only after the Step() that follows it. Buttons,
 * touches and the mouse position are reached through Input's static calls and carry over, so later
 * asserts build on earlier frames. Two tests only parse, and check the values or the error text.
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
    auto script = ScriptedInput::Parse("f2 press 100 200\nf3 move 110 210\n f4 release\n", "test");
    Input::AddSource(script);
    struct Seen {
        bool down, held, up;
        float x;
    };
    std::vector<Seen> seen;
    // Frames count from 1, so seen[i] holds frame i + 1: the press at f2 shows in seen[1], the
    // move at f3 in seen[2] and the release at f4 in seen[3].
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
    // A lifted touch stays in the list for the frame of its release, so GetTouch(0) can still
    // report Ended. It is gone one Step() later, and index 0 is then out of range.
    Release(true);
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    Step();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_THROW(Input::GetTouch(0), UsageError);
}

TEST_F(InputTest, ScriptNumbersAreDecimals) {
    // Covers signs, exponents and a missing digit on one side of the point: +2e2 is 200, .25 has
    // nothing before the point, 3. has nothing after it and 1E-1 is 0.1. A number without the f
    // prefix lands in the event's time.
    auto script = ScriptedInput::Parse("0.5 press -1.5 +2e2\n.25 move 3. 1E-1\n1e1 release\n", "ok.txt");
    ASSERT_EQ(script->events().size(), 3u);
    EXPECT_DOUBLE_EQ(script->events()[0].time, 0.5);
    EXPECT_FLOAT_EQ(script->events()[0].pointer.x, -1.5f);
    EXPECT_FLOAT_EQ(script->events()[0].pointer.y, 200.0f);
    EXPECT_DOUBLE_EQ(script->events()[1].time, 0.25);
    EXPECT_FLOAT_EQ(script->events()[1].pointer.x, 3.0f);
    EXPECT_FLOAT_EQ(script->events()[1].pointer.y, 0.1f);
    EXPECT_DOUBLE_EQ(script->events()[2].time, 10.0);
}

TEST_F(InputTest, ScriptErrorsNameTheLine) {
    const char* bad[] = {"x press 1 2", "0.5 jump", "0.5 press 1", "f-1 press 1 2", "0.5 press 1 2 3",
                         "mode pen",
                         // nothing out of range or half-given is taken
                         "inf press 1 2", "nan press 1 2", "1e400 press 1 2", "f1.5 press 1 2",
                         "f99999999999999999999 move 1 2", "0.5 press 1 inf", "0.5 move nan 2",
                         "0.5 release 3", "0.5 release 3 4 5", "mode touch extra", "mode",
                         // only plain decimals: what strtod also reads would make 0x10 mean 16
                         "0x10 press 1 2", "0.5 press 0x10 2", "0.5 move 1 0X1p4", "0.5 press 1e 2",
                         "0.5 press . 2", "0.5 press +-1 2", "infinity press 1 2", "0.5 press 1 2e+",
                         // keys are named, one a line
                         "f3 key", "f3 key space", "f3 key escape back",
                         // the end line ends the script
                         "f3 end now", "f3 end\nf4 press 1 2"};
    for (const char* line : bad) {
        try {
            ScriptedInput::Parse(std::string("# ok\n") + line, "drawing.txt");
            ADD_FAILURE() << line;
        } catch (const ContentError& e) {
            // With position 0, rfind can match only at the start, which makes this a starts-with
            // test for file name and line.
            const bool second = std::string(e.what()).rfind("drawing.txt:2:", 0) == 0;
            const bool third = std::string(e.what()).rfind("drawing.txt:3:", 0) == 0;
            EXPECT_TRUE(std::string(line).find('\n') == std::string::npos ? second : third) << e.what();
        }
    }
}

// A replay says when it is over: Ended() turns true in the frame of its end line, once every event before
// it has fired, and not before.
TEST_F(InputTest, TheEndLineSaysWhenTheScriptIsOver) {
    auto script = ScriptedInput::Parse("f2 press 1 2\nf3 release\nf5 end\n", "replay.txt");
    auto plain = ScriptedInput::Parse("f2 press 1 2\nf3 release\n", "drawing.txt");
    Input::AddSource(script);
    Input::AddSource(plain);
    std::vector<bool> ended, plainEnded;
    for (int i = 0; i < 6; ++i) {
        Step();
        ended.push_back(script->Ended());
        plainEnded.push_back(plain->Ended());
    }
    EXPECT_EQ(ended, (std::vector<bool>{false, false, false, false, true, true}));
    EXPECT_EQ(plainEnded, std::vector<bool>(6, false)) << "a script without an end line never ends a run";
}

// A key is down in the one frame its event arrives, from a script or pushed by a host; a paused runtime
// still reads keys (Escape resumes it).
TEST_F(InputTest, KeysAreDownForTheFrameTheyArriveIn) {
    auto script = ScriptedInput::Parse("f2 key escape\nf4 key back\n", "replay.txt");
    Input::AddSource(script);
    std::vector<std::pair<bool, bool>> seen; // escape, back
    for (int f = 1; f <= 5; ++f) {
        // The pause starts before frame 3, so the script's Back at f4 arrives in a paused runtime,
        // and frames must go on counting for it.
        if (f == 3) rt().SetPaused(true);
        if (f == 5) Input::PushKey(KeyCode::Escape);
        Step();
        seen.emplace_back(Input::GetKeyDown(KeyCode::Escape), Input::GetKeyDown(KeyCode::Back));
    }
    const std::vector<std::pair<bool, bool>> expected = {
        {false, false}, {true, false}, {false, false}, {false, true}, {true, false}};
    EXPECT_EQ(seen, expected);
    EXPECT_FALSE(Input::GetMouseButton(0)) << "a key is not a press";
}

// Queues one event of a finger, to be seen after the next Step(). The y stays at 100, so the tests
// follow fingers by x alone.
void Finger(int id, PointerEvent::Kind kind, float x) {
    Input::Push(PointerEvent{kind, x, 100.0f, id, true});
}
using Kind = PointerEvent::Kind;

TEST_F(InputTest, TheDrawingFingerLiftsAndPressesAgainWhileAnotherRests) {
    Finger(0, Kind::Down, 10);
    Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    Finger(1, Kind::Down, 500); // a second finger comes to rest
    Step();
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FLOAT_EQ(Input::mousePosition().x, 10.0f);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    // The lift still moves the pointer, to 20, and there it stays while no finger draws: the check
    // one frame later finds 20, not the 510 of the resting finger.
    Finger(0, Kind::Up, 20);
    Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    Finger(1, Kind::Move, 510); // the resting finger does not take over
    Step();
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_FLOAT_EQ(Input::mousePosition().x, 20.0f);
    Finger(0, Kind::Down, 30); // the first finger presses again: it draws
    Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_FLOAT_EQ(Input::mousePosition().x, 30.0f);
    // Finger 1 has been down longer by now, yet the finger that draws takes index 0.
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0) << "the drawing finger is the first touch";
    EXPECT_FLOAT_EQ(Input::GetTouch(0).position.x, 30.0f);
    // The resting finger's move comes last in the same frame, so the mouse would end at 520 if the
    // last event won.
    Finger(0, Kind::Move, 40);
    Finger(1, Kind::Move, 520);
    Step();
    EXPECT_FLOAT_EQ(Input::mousePosition().x, 40.0f);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).position.x, 40.0f);
}

TEST_F(InputTest, ASecondFingerThatComesAndGoesNeverDraws) {
    Finger(0, Kind::Down, 10);
    Step();
    Finger(1, Kind::Down, 500);
    Step();
    Finger(1, Kind::Up, 500);
    Step();
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    Finger(1, Kind::Down, 600);
    Finger(1, Kind::Move, 610);
    Step();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_FLOAT_EQ(Input::mousePosition().x, 10.0f);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    Finger(0, Kind::Up, 15);
    Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    Finger(1, Kind::Up, 610);
    Step();
    EXPECT_FALSE(Input::GetMouseButtonUp(0)) << "the second finger never held the button";
    Finger(1, Kind::Down, 700); // with no finger down, any press draws
    Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_FLOAT_EQ(Input::mousePosition().x, 700.0f);
}

TEST_F(InputTest, AFingerLiftedAndPressedInOneFrameIsANewTouch) {
    Finger(0, Kind::Down, 10);
    Step();
    // Both events fall in one frame. The old touch is not listed as Ended beside the new one:
    // there is a single touch, it is in phase Began, and the mouse is at the new x of 50.
    Finger(0, Kind::Up, 10);
    Finger(0, Kind::Down, 50);
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FLOAT_EQ(Input::mousePosition().x, 50.0f);
}

} // namespace
