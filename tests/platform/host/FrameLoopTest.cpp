// The rendered frame loop: the host's steps around each frame, the clock, and quitting.
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Application.h"
#include "platform/core/Time.h"
#include "platform/host/Engine.h"
#include "support/RuntimeFixture.h"

namespace {

// Records what the loop asks of it, with the frame time the runtime saw; can stall or close like a window.
class RecordingHost : public engine::FrameHost {
public:
    std::vector<std::string> calls;
    std::vector<float> steps;
    long closeInFrame = -1; // the player closes the window before this frame
    long stallInFrame = -1; // a stall (a dragged window) before this frame
    void BeforeFrame() override {
        const long next = engine::Time::frameCount + 1;
        calls.push_back("before " + std::to_string(next));
        if (next == stallInFrame) std::this_thread::sleep_for(std::chrono::milliseconds(150));
        if (next == closeInFrame) engine::Application::Quit(0);
    }
    void AfterFrame(long frame) override {
        calls.push_back("after " + std::to_string(frame));
        steps.push_back(engine::Time::deltaTime);
    }
};

using FrameLoopTest = testing_support::RuntimeFixture;

TEST_F(FrameLoopTest, FixedClockRunsEachFrameBetweenTheHostsStepsAtTheGivenStep) {
    RecordingHost host;
    EXPECT_EQ(engine::RunRendered(rt(), host, engine::FrameClock::Fixed, 0.25f, 3), 3);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"before 1", "after 1", "before 2", "after 2", "before 3",
                                                    "after 3"}));
    EXPECT_EQ(host.steps, (std::vector<float>{0.25f, 0.25f, 0.25f}));
}

TEST_F(FrameLoopTest, ClosingBeforeAFrameStillRunsAndShowsThatFrameThenStops) {
    RecordingHost host;
    host.closeInFrame = 2;
    EXPECT_EQ(engine::RunRendered(rt(), host, engine::FrameClock::Fixed, 0.25f, 10), 2);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"before 1", "after 1", "before 2", "after 2"}));
}

TEST_F(FrameLoopTest, RealTimeClockTakesAStallAsOneTenthOfASecond) {
    RecordingHost host;
    host.stallInFrame = 2;
    EXPECT_EQ(engine::RunRendered(rt(), host, engine::FrameClock::RealTime, 0.25f, 2), 2);
    ASSERT_EQ(host.steps.size(), 2u);
    EXPECT_GE(host.steps[0], 1.0f / 60.0f); // paced to 60 frames a second when the game sets no rate
    EXPECT_EQ(host.steps[1], 0.1f);
}

} // namespace
