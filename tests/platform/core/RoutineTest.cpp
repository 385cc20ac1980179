/*
 * Checks coroutines run by a component: when they start, in which frame a wait resumes them, and
 * what ends them. A routine runs inside StartRoutine up to its first wait, and Step then advances
 * it frame by frame. The routines report through references to the test's local variables, which
 * therefore have to outlive them. Named delayed calls through Invoke are checked in the same way.
 */
#include <gtest/gtest.h>

#include "platform/core/Routine.h"
#include "platform/core/Time.h"
#include "support/RuntimeFixture.h"
#include "support/TestTypes.h"

using namespace engine;
using testing_support::Recorder;

namespace {

class Routines : public testing_support::RuntimeFixture {
protected:
    Recorder* owner = nullptr;
    Routines() { owner = Create("Owner")->AddComponent<Recorder>(); }
};

Routine WaitHalfSecond(long& resumedAt) {
    co_await WaitSeconds(0.5f);
    resumedAt = Time::frameCount;
}

TEST_F(Routines, HalfSecondWaitAtSixtyHertzResumesThirtyFramesLater) {
    long resumedAt = -1;
    // Starting at frame 3 shows that the wait is measured from its own start and not from frame 0.
    Step(3); // frame 3
    long startedAt = Time::frameCount;
    owner->StartRoutine(WaitHalfSecond(resumedAt));
    Step(29);
    EXPECT_EQ(resumedAt, -1);
    Step();
    EXPECT_EQ(resumedAt, startedAt + 30);
}

// Endless, so n counts the resumptions: 1 from the start plus one for each frame, until something
// outside stops it.
Routine Counter(int& n) {
    for (;;) {
        ++n;
        co_await NextFrame();
    }
}

TEST_F(Routines, StartRunsToTheFirstWaitAndResumesOncePerFrame) {
    int n = 0;
    owner->StartRoutine(Counter(n));
    EXPECT_EQ(n, 1) << "runs at once, inside StartRoutine";
    Step(3);
    EXPECT_EQ(n, 4);
}

TEST_F(Routines, StopWithOwnerDestroyedDeactivatedOrByHandle) {
    int a = 0, b = 0, c = 0;
    Recorder* other = Create("Other")->AddComponent<Recorder>();
    Recorder* third = Create("Third")->AddComponent<Recorder>();
    RoutineHandle ha = owner->StartRoutine(Counter(a));
    RoutineHandle hb = other->StartRoutine(Counter(b));
    RoutineHandle hc = third->StartRoutine(Counter(c));
    // All three counters stand at 1 here. Destruction waits for the end of the frame, so a reaches
    // 2, while the other two stop at once.
    Object::Destroy(owner->gameObject());
    other->gameObject()->SetActive(false);
    third->StopRoutine(hc);
    Step(3);
    EXPECT_EQ(a, 2) << "one more frame: destruction happens at the end of it";
    EXPECT_EQ(b, 1);
    EXPECT_EQ(c, 1);
    EXPECT_FALSE(ha.IsRunning());
    EXPECT_FALSE(hb.IsRunning());
    EXPECT_FALSE(hc.IsRunning());
    other->gameObject()->SetActive(true);
    Step();
    EXPECT_EQ(b, 1) << "a stopped routine does not come back with its object";
}

// Unlike deactivating the object, this leaves the routine running: 1 at the start plus 2 frames
// gives 3.
TEST_F(Routines, DisablingTheComponentDoesNotStopItsRoutines) {
    int n = 0;
    owner->StartRoutine(Counter(n));
    owner->SetEnabled(false);
    Step(2);
    EXPECT_EQ(n, 3);
}

Routine Child(int& steps) {
    co_await NextFrame();
    ++steps;
    co_await NextFrame();
    ++steps;
}

Routine Parent(Component* self, int& steps, long& doneAt) {
    co_await self->StartRoutine(Child(steps));
    doneAt = Time::frameCount;
}

// The child ends in the second frame and the parent goes on within it, so awaiting a nested
// routine costs no extra frame.
TEST_F(Routines, AwaitingANestedRoutineContinuesInTheFrameItEnds) {
    int steps = 0;
    long doneAt = -1;
    owner->StartRoutine(Parent(owner, steps, doneAt));
    Step();
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(doneAt, -1);
    Step();
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(doneAt, Time::frameCount);
}

Routine UntilFlag(const bool& flag, int& resumed) {
    // Captured by reference, so each test of the condition reads the caller's current value; a
    // copy would stay false for good.
    co_await WaitUntil([&] { return flag; });
    ++resumed;
}

TEST_F(Routines, WaitUntilTestsAtOnceThenOncePerFrame) {
    bool flag = true;
    int resumed = 0;
    owner->StartRoutine(UntilFlag(flag, resumed));
    EXPECT_EQ(resumed, 1) << "already true: no frame passes";
    flag = false;
    owner->StartRoutine(UntilFlag(flag, resumed));
    Step(5);
    EXPECT_EQ(resumed, 1);
    flag = true;
    Step();
    EXPECT_EQ(resumed, 2);
}

Routine Throws() {
    // The wait moves the throw out of StartRoutine and into the next Step, where the test expects
    // it.
    co_await NextFrame();
    throw std::runtime_error("broken content");
}

TEST_F(Routines, AnErrorInARoutineReachesTheHost) {
    owner->StartRoutine(Throws());
    EXPECT_THROW(Step(), std::runtime_error);
    // The failed routine must also leave the running list, or it would still be counted here.
    EXPECT_EQ(rt().runningRoutineCount(), 0u);
}

TEST_F(Routines, InvokeByNameAfterADelayAndCancelledWithItsTarget) {
    auto pings = [] {
        auto& j = testing_support::Journal();
        return std::count(j.begin(), j.end(), "Owner.Ping");
    };
    testing_support::Journal().clear();
    owner->Invoke("Ping", 0.5f);
    EXPECT_TRUE(owner->IsInvoking("Ping"));
    Step(29);
    EXPECT_EQ(pings(), 0);
    Step();
    EXPECT_EQ(pings(), 1);
    EXPECT_FALSE(owner->IsInvoking("Ping"));
    // Due after about 6 frames, so the 10 steps below would show a ping if the call outlived its
    // target.
    owner->Invoke("Ping", 0.1f);
    Object::Destroy(owner->gameObject());
    testing_support::Journal().clear();
    Step(10);
    EXPECT_EQ(pings(), 0);
    Recorder* r = Create("R")->AddComponent<Recorder>();
    // An unknown name is refused at the call itself, not when the delay runs out.
    EXPECT_THROW(r->Invoke("NoSuchMethod", 1.0f), UsageError);
}

} // namespace
