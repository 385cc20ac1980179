// A paused runtime holds its world: two runs of the same little world, one paused for a while in the
// middle, agree frame for frame once the paused one is resumed, and nothing of the world moved while it
// was paused; what a pause menu needs (input, the interface step, drawing and sound) goes on.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <tuple>
#include <vector>

#include "platform/core/Routine.h"
#include "platform/core/Time.h"
#include "platform/input/model/Input.h"
#include "platform/tween/TweenRuntime.h"
#include "support/RuntimeFixture.h"
#include "support/TestTypes.h"

using namespace engine;
using testing_support::Recorder;

namespace {

// Everything of the world that moves, as one frame leaves it.
struct Snapshot {
    double time;
    int updates, fixedUpdates, lateUpdates;
    int routineTicks;  // a routine that counts frames
    int waitsDone;     // a routine that waits 0.4 s over and over
    float tweenValue;  // a float tween over 1.5 s
    float animSeconds; // what the animation phase has advanced
    int invokes;       // delayed invocations run
    auto Tie() const {
        return std::tie(time, updates, fixedUpdates, lateUpdates, routineTicks, waitsDone, tweenValue,
                        animSeconds, invokes);
    }
    bool operator==(const Snapshot& o) const { return Tie() == o.Tie(); }
};

class Counted : public Recorder {
public:
    int fixed = 0, late = 0;

protected:
    void FixedUpdate() override { ++fixed; }
    void LateUpdate() override { ++late; }
};

Routine Ticks(int& n) {
    for (;;) {
        ++n;
        co_await NextFrame();
    }
}

Routine Waits(int& n) {
    for (;;) {
        co_await WaitSeconds(0.4f);
        ++n;
    }
}

// The little world, built in whichever runtime is current.
struct World {
    Counted* owner = nullptr;
    Recorder* timer = nullptr; // receives a delayed invocation
    int ticks = 0, waits = 0;
    float tween = 0, anim = 0;

    void Build(Runtime& rt) {
        GameObject* go = rt.CreateGameObject("World");
        owner = go->AddComponent<Counted>();
        timer = go->AddComponent<Recorder>();
        timer->label = "Timer";
        owner->StartRoutine(Ticks(ticks));
        owner->StartRoutine(Waits(waits));
        DOFloat(0.0f, 10.0f, 1.5f, [this](float v) { tween = v; });
        rt.AddFrameStep(FramePhase::Animation, [this](float dt) { anim += dt; });
    }
    Snapshot Now(const Runtime& rt) const {
        const int invoked = static_cast<int>(
            std::count(testing_support::Journal().begin(), testing_support::Journal().end(), "Timer.Ping"));
        return {
            rt.timeAsDouble(), owner->updates, owner->fixed, owner->late, ticks, waits, tween, anim, invoked};
    }
};

class Pause : public testing_support::RuntimeFixture {};

TEST_F(Pause, TheWorldStopsAndGoesOnExactlyWhereItStopped) {
    const float step = 1.0f / 60.0f;
    // The run that is never paused, in a runtime of its own.
    std::vector<Snapshot> straight;
    {
        Runtime other;
        Input::Install(other);
        InstallTweens(other);
        testing_support::Journal().clear();
        World w;
        w.Build(other);
        for (int f = 1; f <= 150; ++f) {
            if (f == 30) other.Invoke(w.timer, "Ping", 0.7f);
            other.RunFrame(step);
            straight.push_back(w.Now(other));
        }
    }
    // The same world, paused for 47 frames after frame 40: in the middle of the waits, of the tween and
    // of the invocation's delay.
    testing_support::Journal().clear();
    World w;
    w.Build(rt());
    const int pauseAt = 40, held = 47;
    std::vector<Snapshot> paused;
    for (int f = 1; f <= 150 + held; ++f) {
        if (f == 30) rt().Invoke(w.timer, "Ping", 0.7f);
        if (f == pauseAt + 1) rt().SetPaused(true);
        if (f == pauseAt + 1 + held) rt().SetPaused(false);
        rt().RunFrame(step);
        paused.push_back(w.Now(rt()));
        if (f > pauseAt && f <= pauseAt + held) {
            EXPECT_EQ(paused.back(), straight[pauseAt - 1])
                << "frame " << f << ": the world moved while paused";
            EXPECT_EQ(Time::deltaTime, 0.0f);
            EXPECT_FLOAT_EQ(Time::unscaledDeltaTime, step);
        }
    }
    for (int f = 1; f <= 150; ++f) {
        const Snapshot& got = paused[static_cast<size_t>(f <= pauseAt ? f - 1 : f - 1 + held)];
        EXPECT_EQ(got, straight[static_cast<size_t>(f - 1)]) << "frame " << f << " of the world";
    }
    EXPECT_GT(straight.back().waitsDone, 5);
    EXPECT_EQ(straight.back().invokes, 1);
    EXPECT_EQ(straight.back().tweenValue, 10.0f);
    EXPECT_EQ(rt().frameCount(), 150 + held) << "paused frames are counted";
    EXPECT_NEAR(Time::unscaledTime, (150 + held) * step, 1e-3);
}

TEST_F(Pause, InputAndRenderStepsRunWithTheRealFrameTimeAndPauseTakesEffectNextFrame) {
    World w;
    w.Build(rt());
    Recorder* owner = w.owner;
    float rendered = 0;
    std::vector<bool> pressSeen;
    rt().AddFrameStep(FramePhase::Render, [&rendered](float dt) { rendered += dt; });
    rt().AddFrameStep(FramePhase::Input,
                      [&pressSeen](float) { pressSeen.push_back(Input::GetMouseButtonDown(0)); });
    // Asked for inside a frame (an Update, a button's click): this frame still runs whole.
    owner->onUpdate = [this](Recorder& r) {
        if (r.updates == 3) rt().SetPaused(true);
    };
    Step(3);
    EXPECT_TRUE(rt().paused());
    EXPECT_FALSE(rt().framePaused()) << "the frame that asked ran whole";
    const int updates = owner->updates;
    Press(10, 10);
    Step();
    EXPECT_TRUE(rt().framePaused());
    EXPECT_EQ(owner->updates, updates);
    EXPECT_EQ(pressSeen.back(), true) << "a press in a paused frame reaches the input steps";
    EXPECT_NEAR(rendered, 4.0f / 60.0f, 1e-6f) << "the paused frame is drawn and heard with its real dt";
    // Destroyed from the input steps (a menu closing itself) goes at the end of the paused frame.
    GameObject* menu = Create("Menu");
    Object::Destroy(menu);
    Step();
    EXPECT_EQ(rt().Find("Menu"), nullptr);
}

} // namespace
