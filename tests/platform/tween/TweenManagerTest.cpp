/*
 * Drives a TweenManager by hand with chosen time steps and checks what tweens write, when they end
 * and which callbacks run. The fixture holds a manager and one float; a tween reads its start
 * through a getter, writes through a setter, and is configured by chained calls on its handle
 * before Update moves it. Handles outlive their tweens, so tests go on asking them for state after
 * a completion or a kill. The last test does without the fixture, because it is about the manager
 * that a Runtime installs as the current one.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/core/ContentError.h"
#include "platform/core/Runtime.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/TweenRuntime.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A manager of its own and one float to animate.
class TweenTest : public ::testing::Test {
protected:
    // The lambdas capture this, so such a tween must not be updated after the fixture is gone. No
    // ease is set here, which leaves the manager's default unless the test chains SetEase.
    Tween FloatTo(float end, float duration) {
        return tweens.To<float>([this] { return value; }, [this](float v) { value = v; }, end, duration);
    }
    // Updates until the tween ends; returns how many updates that took (or -1 after limit).
    int UpdatesUntilEnd(const Tween& tween, float dt, int limit = 10000) {
        // Counting starts at 1, so the result is the number of the update that ended the tween.
        // The limit keeps a tween that does not end from hanging the run.
        for (int i = 1; i <= limit; ++i) {
            tweens.Update(dt);
            if (!tween.IsActive()) return i;
        }
        return -1;
    }
    void Step(int updates, float dt = kFrame) {
        for (int i = 0; i < updates; ++i)
            tweens.Update(dt);
    }

    TweenManager tweens;
    float value = 0.0f;
};

// ---- Frames and time -------------------------------------------------------------------------

struct FrameCase {
    float dt;
    float duration;
    int updates; // the update on which the tween completes
};

class CompletionFrame : public TweenTest, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(CompletionFrame, CompletesOnTheUpdateWhereElapsedReachesTheDuration) {
    const FrameCase c = GetParam();
    int completions = 0;
    Tween t = FloatTo(1.0f, c.duration).OnComplete([&] { ++completions; });
    // Stops one update short of the expected one, so that ending early and ending late both fail.
    // With steps of 0.25 s against 0.3 s, the first update leaves the tween running and the
    // second, at 0.5 s, ends it.
    for (int i = 1; i < c.updates; ++i) {
        tweens.Update(c.dt);
        ASSERT_TRUE(t.IsActive()) << "ended early, on update " << i;
        EXPECT_LT(value, 1.0f);
    }
    tweens.Update(c.dt);
    EXPECT_FALSE(t.IsActive());
    EXPECT_TRUE(t.IsComplete());
    // Compared exactly: the last update has to write the end value itself, not an eased value
    // close to it.
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(completions, 1);
    // Further updates must not run the completion callback again.
    Step(5, c.dt);
    EXPECT_EQ(completions, 1);
}

// Several of these only work because of the tolerance: three float steps of 0.1 sum to just
// under the float 0.3, five steps of 0.02 to just under 0.1.
INSTANTIATE_TEST_SUITE_P(FloatSteps, CompletionFrame,
                         ::testing::Values(FrameCase{1.0f / 60.0f, 0.5f, 30}, FrameCase{0.1f, 0.3f, 3},
                                           FrameCase{0.02f, 0.1f, 5}, FrameCase{1.0f / 30.0f, 1.0f, 30},
                                           FrameCase{0.25f, 0.3f, 2}));

TEST_F(TweenTest, ZeroOrNegativeDurationCompletesOnTheFirstUpdateWithTheEndValue) {
    for (float duration : {0.0f, -1.0f}) {
        value = 0.0f;
        int completions = 0;
        Tween t = FloatTo(5.0f, duration).OnComplete([&] { ++completions; });
        EXPECT_EQ(value, 0.0f) << "nothing moves before the first update";
        tweens.Update(kFrame);
        EXPECT_EQ(value, 5.0f);
        EXPECT_FALSE(t.IsActive());
        EXPECT_EQ(completions, 1);
    }
}

TEST_F(TweenTest, NegativeOrNotANumberTimeStepsDoNotMoveTweens) {
    // With a linear ease over one second the value equals the elapsed time, so both checks below
    // expect 0.5.
    Tween t = FloatTo(1.0f, 1.0f).SetEase(Ease::Linear);
    tweens.Update(0.5f);
    tweens.Update(-1.0f);
    // Added to the elapsed time, a NaN would stay there, as any later sum would be NaN too.
    tweens.Update(std::numeric_limits<float>::quiet_NaN());
    EXPECT_NEAR(value, 0.5f, 1e-6f);
    EXPECT_NEAR(t.Elapsed(), 0.5f, 1e-6f);
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    FloatTo(1.0f, 1.0f);
    Step(2, 0.25f);
    // Halfway through, out-quad gives 1 - 0.5^2 = 0.75, where a linear ease would give 0.5.
    EXPECT_NEAR(value, 0.75f, 1e-6f);
}

TEST_F(TweenTest, StartIsReadWhenTheTweenBeginsNotWhenItIsCreated) {
    FloatTo(10.0f, 1.0f).SetEase(Ease::Linear);
    value = 6.0f; // moved by someone else before the first update
    tweens.Update(0.5f);
    // Halfway from 6 to 10. A start captured at creation would have been 0 and given 5.
    EXPECT_NEAR(value, 8.0f, 1e-5f);
}

TEST_F(TweenTest, ExplicitStartIgnoresTheCurrentValue) {
    value = 3.0f;
    tweens.FromTo<float>([this](float v) { value = v; }, 100.0f, 0.0f, 1.0f).SetEase(Ease::Linear);
    tweens.Update(0.25f);
    EXPECT_NEAR(value, 75.0f, 1e-4f);
}

TEST_F(TweenTest, ToWithoutAGetterIsRefused) {
    EXPECT_THROW(tweens.To<float>(
                     nullptr, [](float) {}, 1.0f, 1.0f),
                 engine::UsageError);
    // The refusal must not leave a half-made tween in the pool.
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenTest, DelayHoldsTheValueThenPlaysTheFullDuration) {
    Tween t = FloatTo(1.0f, 0.5f).SetDelay(0.1f);
    Step(6); // 0.1 s of delay: the last of these begins the tween at (a hair past) its start
    EXPECT_NEAR(value, 0.0f, 1e-6f);
    EXPECT_TRUE(t.IsActive());
    // The delay is not taken out of the duration: 0.5 s at 60 updates a second is a full 30
    // updates after the six of the delay.
    EXPECT_EQ(UpdatesUntilEnd(t, kFrame), 30);
    EXPECT_EQ(value, 1.0f);
}

TEST_F(TweenTest, ElapsedCountsPlayTimeAcrossLegs) {
    Tween t = FloatTo(1.0f, 0.5f).SetLoops(3, LoopType::Restart);
    Step(45);
    // 45 updates are 0.75 s, one leg of 0.5 s and half of the next. The count runs on over the leg
    // boundary instead of dropping back to 0.25.
    EXPECT_NEAR(t.Elapsed(), 0.75f, 1e-5f);
    Step(100);
    EXPECT_FLOAT_EQ(t.Elapsed(), 1.5f) << "capped at three legs once complete";
}

// ---- Loops ------------------------------------------------------------------------------------

TEST_F(TweenTest, YoyoLegsGoThereAndBack) {
    Tween t = FloatTo(1.0f, 1.0f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
    // The fourth update lands on the turning point and writes the end value; the eighth lands on
    // the start and ends the tween.
    const std::vector<float> expected = {0.25f, 0.5f, 0.75f, 1.0f, 0.75f, 0.5f, 0.25f, 0.0f};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        tweens.Update(0.25f);
        EXPECT_NEAR(value, expected[i], 1e-5f) << "update " << i + 1;
    }
    EXPECT_FALSE(t.IsActive());
    EXPECT_TRUE(t.IsComplete());
}

TEST_F(TweenTest, YoyoBackLegPlaysTheForwardLegBackwards) {
    FloatTo(1.0f, 1.0f).SetLoops(2, LoopType::Yoyo); // out-quad
    tweens.Update(0.25f);
    const float forwardAtQuarter = value;
    tweens.Update(1.5f); // 0.75 s into the back leg: mirror of 0.25 s forward
    // Both moments give 1 - 0.75^2 = 0.4375. Easing the way back afresh, from 1 to 0, would give
    // 0.0625 here instead.
    EXPECT_NEAR(value, forwardAtQuarter, 1e-5f);
}

TEST_F(TweenTest, RestartLoopsJumpBackToTheStart) {
    int completions = 0;
    FloatTo(1.0f, 1.0f).SetEase(Ease::Linear).SetLoops(3).OnComplete([&] { ++completions; });
    // An inner leg boundary belongs to the leg that follows, so the second and fourth updates
    // write 0. The last boundary has no leg after it, so the sixth writes the end value.
    const std::vector<float> expected = {0.5f, 0.0f, 0.5f, 0.0f, 0.5f, 1.0f};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        tweens.Update(0.5f);
        EXPECT_NEAR(value, expected[i], 1e-5f) << "update " << i + 1;
    }
    EXPECT_EQ(completions, 1);
}

struct LoopCase {
    int count;
    LoopType type;
    // For a yoyo this follows from parity: an even number of legs ends on the start, 0, and an odd
    // number on the end, 1.
    float finalValue;
    int updates; // of 0.25 s, one-second legs
};

class LoopCount : public TweenTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(LoopCount, CountsLegsAndEndsWhereTheLastLegEnds) {
    const LoopCase c = GetParam();
    Tween t = FloatTo(1.0f, 1.0f).SetLoops(c.count, c.type);
    // A leg of one second takes four updates, so three legs give 12; a count of 0 is played as one
    // leg and gives 4.
    EXPECT_EQ(UpdatesUntilEnd(t, 0.25f), c.updates);
    EXPECT_EQ(value, c.finalValue);
}

INSTANTIATE_TEST_SUITE_P(Legs, LoopCount,
                         ::testing::Values(LoopCase{1, LoopType::Restart, 1.0f, 4},
                                           LoopCase{0, LoopType::Restart, 1.0f, 4}, // at least one leg
                                           LoopCase{2, LoopType::Restart, 1.0f, 8},
                                           LoopCase{2, LoopType::Yoyo, 0.0f, 8},
                                           LoopCase{3, LoopType::Yoyo, 1.0f, 12},
                                           LoopCase{4, LoopType::Yoyo, 0.0f, 16}));

TEST_F(TweenTest, EndlessYoyoNeverCompletesAndStaysBetweenItsEnds) {
    int completions = 0;
    value = 1.0f;
    Tween t = FloatTo(1.2f, 0.5f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo).OnComplete([&] {
        ++completions;
    });
    // 3600 updates of 1/60 s cover 60 s, which is 120 legs of 0.5 s, so rounding errors have time
    // to add up.
    for (int i = 0; i < 60 * 60; ++i) {
        tweens.Update(kFrame);
        ASSERT_GE(value, 1.0f - 1e-5f);
        ASSERT_LE(value, 1.2f + 1e-5f);
    }
    EXPECT_TRUE(t.IsActive());
    EXPECT_EQ(completions, 0);
    // An hour of frames is an even number of legs: back at the start.
    EXPECT_NEAR(value, 1.0f, 1e-4f);
}

TEST_F(TweenTest, ALongStepCarriesAcrossSeveralLegs) {
    FloatTo(1.0f, 1.0f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    tweens.Update(2.5f); // two whole legs, then half of the third (a forward one)
    EXPECT_NEAR(value, 0.5f, 1e-5f);
    tweens.Update(0.75f); // a quarter into the fourth leg (backwards)
    EXPECT_NEAR(value, 0.75f, 1e-5f);
}

TEST_F(TweenTest, EndlessLoopOfZeroLengthLegsAdvancesOneLegPerUpdate) {
    // Any step could hold endlessly many legs of no length, so working through them all would keep
    // Update from returning. One leg per update bounds the work.
    Tween t = FloatTo(1.0f, 0.0f).SetLoops(-1, LoopType::Yoyo);
    tweens.Update(kFrame);
    EXPECT_EQ(value, 0.0f); // first leg done, the back leg stands at its end
    tweens.Update(kFrame);
    EXPECT_EQ(value, 1.0f);
    EXPECT_TRUE(t.IsActive());
}

// ---- Kill ---------------------------------------------------------------------------------------

TEST_F(TweenTest, KillWithoutCompletingKeepsTheValueAndSkipsTheCallback) {
    int completions = 0;
    Tween t = FloatTo(1.0f, 1.0f).OnComplete([&] { ++completions; });
    Step(2, 0.25f);
    const float midway = value;
    ASSERT_GT(midway, 0.0f);
    ASSERT_LT(midway, 1.0f);
    t.Kill();
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(t.IsComplete());
    // These 2.5 s would carry a tween that was still alive well past its end.
    Step(10, 0.25f);
    EXPECT_EQ(value, midway);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

struct KillCompleteCase {
    int loops;
    LoopType type;
    int updatesBefore;
    // Where the whole run would have ended, not the end of the current leg: two yoyo legs between
    // 2 and 5 finish on 2. An endless yoyo has no last leg and goes to its end value 5, even when
    // killed after 1.25 s, on the way back.
    float expected;
};

class KillComplete : public TweenTest, public ::testing::WithParamInterface<KillCompleteCase> {};

TEST_P(KillComplete, JumpsToTheFinalValueAndCompletesOnce) {
    const KillCompleteCase c = GetParam();
    // A start other than 0 shows that the yoyo row returns to the value that was read, not to a
    // zero default.
    value = 2.0f;
    int completions = 0;
    Tween t = FloatTo(5.0f, 1.0f).SetLoops(c.loops, c.type).OnComplete([&] { ++completions; });
    Step(c.updatesBefore, 0.25f);
    t.Kill(true);
    EXPECT_EQ(value, c.expected);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(t.IsComplete());
    // Completing a second time must change nothing: no further write and no second callback.
    t.Kill(true);
    Step(4, 0.25f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(value, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, KillComplete,
                         ::testing::Values(KillCompleteCase{1, LoopType::Restart, 2, 5.0f},
                                           KillCompleteCase{1, LoopType::Restart, 0, 5.0f}, // never updated
                                           KillCompleteCase{2, LoopType::Yoyo, 1, 2.0f},
                                           KillCompleteCase{-1, LoopType::Yoyo, 5, 5.0f}));

TEST_F(TweenTest, StaleHandleIsInactiveAndCannotTouchTheSlotsNextTween) {
    Tween old = FloatTo(1.0f, 1.0f);
    old.Kill();
    // Fill every slot so the old one must be reused.
    std::vector<float> values(static_cast<std::size_t>(tweens.Capacity()), 0.0f);
    // The lambdas below keep references to elements of values, so that vector must not be resized
    // from here on.
    std::vector<Tween> live;
    for (float& v : values)
        live.push_back(tweens.To<float>([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 1.0f));
    // As many tweens are live as there are slots, so one of them sits in the slot that old refers
    // to.
    ASSERT_EQ(tweens.Capacity(), static_cast<int>(values.size())) << "the pool should not have grown";

    old.Kill();
    old.Kill(true);
    // Settings on a stale handle are ignored, yet the chain still works. Had the callback reached
    // a live tween, the one-second update below would complete that tween and run it.
    old.SetEase(Ease::Linear).SetLoops(5).OnComplete([] { FAIL() << "stale handle reached a live tween"; });
    EXPECT_FALSE(old.IsActive());
    EXPECT_FALSE(old.IsComplete());
    EXPECT_EQ(old.Elapsed(), 0.0f);
    EXPECT_EQ(tweens.ActiveCount(), static_cast<int>(values.size()));
    tweens.Update(1.0f);
    for (float v : values)
        EXPECT_EQ(v, 1.0f);

    // A handle that was given no tween accepts the same calls and reports neither active nor
    // complete.
    Tween none;
    none.Kill(true);
    EXPECT_FALSE(none.IsActive());
    EXPECT_FALSE(none.IsComplete());
}

TEST_F(TweenTest, CompletedHandleAnswersUntilItsSlotIsReused) {
    Tween t = FloatTo(1.0f, 0.0f);
    tweens.Update(kFrame);
    FloatTo(2.0f, 1.0f); // the next tween takes another slot: ended slots are reused oldest first
    EXPECT_FALSE(t.IsActive());
    EXPECT_TRUE(t.IsComplete());
}

// ---- Targets and liveness ------------------------------------------------------------------------

TEST_F(TweenTest, KillTargetStopsOnlyThatTargetsTweens) {
    int a = 0, b = 0;
    float other = 0.0f;
    // The addresses of a and b serve as tags that group tweens; the animated values live
    // elsewhere.
    Tween t1 = FloatTo(1.0f, 1.0f).SetTarget(&a);
    Tween t2 = tweens.To<float>([&] { return other; }, [&](float v) { other = v; }, 1.0f, 1.0f).SetTarget(&a);
    Tween t3 = tweens.To<float>([] { return 0.0f; }, [](float) {}, 1.0f, 1.0f).SetTarget(&b);
    tweens.Update(0.25f);
    EXPECT_EQ(tweens.KillTarget(&a), 2);
    EXPECT_FALSE(t1.IsActive());
    EXPECT_FALSE(t2.IsActive());
    EXPECT_TRUE(t3.IsActive());
    EXPECT_EQ(tweens.KillTarget(nullptr), 0);
}

TEST_F(TweenTest, KillTargetWithCompleteFinishesEach) {
    int target = 0, completions = 0;
    FloatTo(4.0f, 1.0f).SetTarget(&target).OnComplete([&] { ++completions; });
    // No update has run yet, so completing has to work for a tween that has not begun.
    EXPECT_EQ(tweens.KillTarget(&target, true), 1);
    EXPECT_EQ(value, 4.0f);
    EXPECT_EQ(completions, 1);
}

// An object that can be destroyed while a tween still animates it.
struct Box {
    float scale = 1.0f;
};

TEST_F(TweenTest, TweenOfADestroyedObjectIsDroppedBeforeItWrites) {
    auto box = std::make_unique<Box>();
    Box* raw = box.get();
    // Plays the part of the object's own liveness check. The manager has to ask the predicate
    // given to SetTarget before it uses the getter or setter, because raw dangles once the box is
    // gone.
    bool alive = true;
    int writes = 0, completions = 0;
    Tween t = tweens
                  .To<float>([raw] { return raw->scale; },
                             [raw, &writes](float v) {
                                 ++writes;
                                 raw->scale = v;
                             },
                             2.0f, 1.0f)
                  .SetTarget(raw, [&alive] { return alive; })
                  .OnComplete([&] { ++completions; });
    tweens.Update(0.25f);
    ASSERT_EQ(writes, 1);

    box.reset(); // under the address sanitizer a write through raw would now be caught
    // Has to turn false before the next Update, as raw is already dangling at this point.
    alive = false;
    tweens.Update(0.25f);
    EXPECT_FALSE(t.IsActive());
    // A dropped tween counts as killed and not as completed, so there is no final write and no
    // completion callback.
    EXPECT_FALSE(t.IsComplete());
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(completions, 0);

    // Completing a dead target's tween is dropped the same way.
    bool secondAlive = false;
    // The predicate is false from the outset, so Kill(true) may not write the 3 and value keeps
    // its 0.
    Tween u = FloatTo(3.0f, 1.0f).SetTarget(&secondAlive, [&] { return secondAlive; });
    u.Kill(true);
    EXPECT_EQ(value, 0.0f);
    EXPECT_FALSE(u.IsComplete());
}

// ---- Callbacks during update ------------------------------------------------------------------

TEST_F(TweenTest, TweenStartedInACallbackFirstMovesOnTheNextUpdate) {
    float second = 0.0f;
    Tween started;
    FloatTo(1.0f, 0.5f).OnComplete([&] {
        started = tweens.To<float>([&] { return second; }, [&](float v) { second = v; }, 1.0f, 0.5f)
                      .SetEase(Ease::Linear);
    });
    // The thirtieth update reaches 0.5 s, so the completion callback creates the second tween in
    // the middle of that update.
    Step(30);
    ASSERT_TRUE(started.IsActive());
    EXPECT_EQ(second, 0.0f) << "born during the update, it must wait";
    tweens.Update(0.25f);
    EXPECT_NEAR(second, 0.5f, 1e-5f);
}

TEST_F(TweenTest, KillingALaterTweenFromACallbackStopsItBeforeItMoves) {
    float later = 0.0f;
    Tween victim;
    // The lambda takes victim by reference because the handle is assigned only on the next
    // statement. This tween is created first, and the test relies on its callback running before
    // the victim's turn.
    FloatTo(1.0f, 1.0f).OnUpdate([&] { victim.Kill(); });
    victim = tweens.To<float>([&] { return later; }, [&](float v) { later = v; }, 1.0f, 1.0f);
    tweens.Update(0.25f);
    EXPECT_FALSE(victim.IsActive());
    EXPECT_EQ(later, 0.0f);
}

TEST_F(TweenTest, CompletingAnotherTweenFromACallbackCompletesItOnce) {
    float other = 0.0f;
    int completions = 0;
    Tween victim;
    Tween first = FloatTo(1.0f, 1.0f).OnUpdate([&] { victim.Kill(true); });
    victim =
        tweens.To<float>([&] { return other; }, [&](float v) { other = v; }, 7.0f, 0.25f).OnComplete([&] {
            ++completions;
        });
    tweens.Update(0.25f); // the victim would also complete by itself in this update
    // The callback's Kill(true) has already written 7 and run the completion. When the update gets
    // to the victim, it must notice that the tween has ended and pass it by.
    EXPECT_EQ(other, 7.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(first.IsActive());
}

TEST_F(TweenTest, TweenKillingItselfFromItsOwnUpdateGetsNoMoreCallbacks) {
    int updates = 0, completions = 0;
    // Declared ahead of the tween so that the lambda can refer to it; the handle is assigned
    // before the first update, so the callback finds a live tween.
    Tween self;
    self = FloatTo(1.0f, 0.25f)
               .OnUpdate([&] {
                   ++updates;
                   self.Kill();
               })
               .OnComplete([&] { ++completions; });
    tweens.Update(0.25f); // the update that would also complete it
    EXPECT_EQ(updates, 1);
    // The update callback runs before completion is settled, so a kill from inside it wins even
    // though the duration has been reached.
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(self.IsActive());
    Step(3, 0.25f);
    EXPECT_EQ(updates, 1);
}

TEST_F(TweenTest, TweenCompletingItselfFromItsOwnUpdateCompletesOnce) {
    int completions = 0;
    Tween self;
    // With a duration of 10 s the step of 0.25 s cannot complete the tween by itself, so the
    // single completion must come from Kill(true).
    self = FloatTo(3.0f, 10.0f).OnUpdate([&] { self.Kill(true); }).OnComplete([&] { ++completions; });
    tweens.Update(0.25f);
    EXPECT_EQ(value, 3.0f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, ACallbackMayReplaceItself) {
    int first = 0, second = 0;
    Tween t = FloatTo(1.0f, 1.0f);
    t.OnUpdate([&] {
        ++first;
        // This replaces the function that is running at this moment, so the manager has to keep
        // the old one alive until it returns. The new one takes over on the next update: of three
        // updates, one goes to first and two go to second.
        t.OnUpdate([&] { ++second; });
    });
    Step(3, 0.25f);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
}

TEST_F(TweenTest, KillAndRestartFromACompletionCallback) {
    // A blink that restarts itself: the finished tween's callback starts its successor.
    int restarts = 0;
    // A std::function held in a named variable lets the completion lambda call blink again. It is
    // captured by reference and so must stay in scope while the tweens run.
    std::function<void()> blink = [&] {
        value = 0.0f;
        FloatTo(1.0f, 0.25f).OnComplete([&] {
            if (++restarts < 3) blink();
        });
    };
    blink();
    // A successor waits for the next update and then finishes in one, so three updates would do.
    // The other nine would expose a restart too many.
    Step(12, 0.25f);
    EXPECT_EQ(restarts, 3);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenTest, PoolMayGrowWhileCallbacksRun) {
    // The running tween's slot must survive the pool growing under it (checked by the sanitizers).
    std::vector<float> values(700, 0.0f);
    int updates = 0;
    Tween t = FloatTo(1.0f, 1.0f).SetEase(Ease::Linear).OnUpdate([&] {
        // The post-increment makes the condition true in the first callback only, so the 700
        // tweens are created once.
        if (updates++ == 0)
            for (float& v : values)
                tweens.To<float>([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 0.5f);
    });
    const int before = tweens.Capacity();
    tweens.Update(0.25f);
    EXPECT_GT(tweens.Capacity(), before);
    // The 700 new tweens and the one that started them.
    EXPECT_EQ(tweens.ActiveCount(), 701);
    tweens.Update(0.25f);
    EXPECT_NEAR(value, 0.5f, 1e-5f);
    tweens.Update(0.25f);
    // The new tweens sat out the first update and got 0.25 s from each of the next two, which
    // completes their 0.5 s. The outer tween is then at 0.75 of its one second.
    for (float v : values)
        EXPECT_EQ(v, 1.0f);
    EXPECT_TRUE(t.IsActive());
}

TEST_F(TweenTest, UpdatingFromInsideACallbackIsRefused) {
    FloatTo(1.0f, 1.0f).OnUpdate([&] { tweens.Update(0.1f); });
    // The inner call throws inside the callback and the error passes out through the outer Update.
    // The manager must not stay marked as updating on that way out, or the later Update would be
    // refused as well.
    EXPECT_THROW(tweens.Update(0.1f), engine::UsageError);
    // The manager is still usable afterwards.
    Tween t = FloatTo(1.0f, 0.0f);
    t.OnUpdate(nullptr);
    // Clears the first tween too, whose callback would otherwise call Update again in the next
    // pass.
    EXPECT_NO_THROW(tweens.KillAll());
    Tween u = FloatTo(2.0f, 0.0f);
    tweens.Update(0.1f);
    EXPECT_EQ(value, 2.0f);
    EXPECT_TRUE(u.IsComplete());
}

// ---- Value types ----------------------------------------------------------------------------------

TEST_F(TweenTest, ColourTweenBlinksAsAYoyo) {
    glm::vec4 colour(1.0f, 1.0f, 1.0f, 1.0f);
    const glm::vec4 endColour(1.0f, 0.0f, 0.0f, 0.5f);
    Tween blink =
        tweens.To<glm::vec4>([&] { return colour; }, [&](glm::vec4 c) { colour = c; }, endColour, 0.3f)
            .SetLoops(-1, LoopType::Yoyo);
    // 18 updates of 1/60 s are 0.3 s, the turning point, where the colour stands at endColour.
    Step(18); // one leg
    EXPECT_NEAR(colour.g, 0.0f, 1e-5f);
    EXPECT_NEAR(colour.a, 0.5f, 1e-5f);
    // Re-enabling the blinker: kill, jump back to the start colour, blink again.
    blink.Kill();
    // The new tween reads its start through the getter, so without this reset it would blink from
    // whatever colour the kill left behind.
    colour = glm::vec4(1.0f);
    blink = tweens.To<glm::vec4>([&] { return colour; }, [&](glm::vec4 c) { colour = c; }, endColour, 0.3f)
                .SetLoops(-1, LoopType::Yoyo);
    EXPECT_EQ(tweens.ActiveCount(), 1);
    Step(9);
    EXPECT_GT(colour.g, 0.0f);
    EXPECT_LT(colour.g, 1.0f);
}

TEST_F(TweenTest, Vec2AndVec3TweensMoveEveryComponent) {
    glm::vec2 a(0.0f);
    glm::vec3 b(1.0f, 2.0f, 3.0f);
    tweens.To<glm::vec2>([&] { return a; }, [&](glm::vec2 v) { a = v; }, glm::vec2(2.0f, -2.0f), 1.0f)
        .SetEase(Ease::Linear);
    tweens.To<glm::vec3>([&] { return b; }, [&](glm::vec3 v) { b = v; }, glm::vec3(3.0f, 2.0f, 1.0f), 1.0f)
        .SetEase(Ease::Linear);
    // Halfway, a has gone from 0 to 1 and -1, while b has one component rising to 2, one standing
    // still and one falling to 2.
    tweens.Update(0.5f);
    EXPECT_NEAR(a.x, 1.0f, 1e-5f);
    EXPECT_NEAR(a.y, -1.0f, 1e-5f);
    EXPECT_NEAR(b.x, 2.0f, 1e-5f);
    EXPECT_NEAR(b.y, 2.0f, 1e-5f);
    EXPECT_NEAR(b.z, 2.0f, 1e-5f);
}

TEST_F(TweenTest, RotationTweenTurnsAlongTheShorterArcAtUnitLength) {
    const glm::quat from(1.0f, 0.0f, 0.0f, 0.0f);
    const glm::quat quarterTurn = glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    for (const glm::quat& end : {quarterTurn, -quarterTurn}) { // -q is the same rotation
        glm::quat rotation = from;
        tweens.To<glm::quat>([&] { return rotation; }, [&](glm::quat q) { rotation = q; }, end, 1.0f)
            .SetEase(Ease::Linear);
        tweens.Update(0.5f);
        EXPECT_NEAR(glm::length(rotation), 1.0f, 1e-5f);
        EXPECT_NEAR(glm::degrees(glm::angle(rotation)), 45.0f, 1e-2f);
        const glm::vec3 forward = rotation * glm::vec3(0.0f, 0.0f, 1.0f);
        // A positive turn about Y carries +Z towards +X. The long way would be at 135 degrees in
        // the other direction by now, with a negative x.
        EXPECT_GT(forward.x, 0.0f) << "turned the long way round";
        // Also ends the tween, which matters because its lambdas refer to rotation, a local of
        // this loop pass.
        tweens.Update(0.5f);
        EXPECT_NEAR(std::abs(glm::dot(rotation, quarterTurn)), 1.0f, 1e-5f);
    }
}

// ---- Punch ------------------------------------------------------------------------------------------

struct PunchCase {
    glm::vec3 strength;
    float duration;
    // May be 0: the last row expects such a punch still to move and then to settle on the start.
    int vibrato;
    float elasticity;
};

class PunchTest : public TweenTest, public ::testing::WithParamInterface<PunchCase> {};

TEST_P(PunchTest, OscillatesAroundTheStartAndEndsExactlyOnIt) {
    const PunchCase c = GetParam();
    const glm::vec3 start(1.0f, 1.0f, 1.0f);
    glm::vec3 scale = start;
    int completions = 0;
    Tween t = tweens
                  .Punch([&] { return scale; }, [&](glm::vec3 s) { scale = s; }, c.strength, c.duration,
                         c.vibrato, c.elasticity)
                  .OnComplete([&] { ++completions; });
    // Done outside the loop to see the first swing alone. The durations in the table are longer
    // than a frame, so the tween is still active when the loop begins.
    tweens.Update(kFrame);
    // The first swing goes towards +strength.
    EXPECT_GT(glm::dot(scale - start, c.strength), 0.0f);
    float largest = 0.0f;
    while (t.IsActive()) {
        const glm::vec3 offset = scale - start;
        largest = std::max(largest, glm::length(offset));
        // Never beyond the strength; with no elasticity never back past the start.
        EXPECT_LE(glm::length(offset), glm::length(c.strength) + 1e-5f);
        if (c.elasticity == 0.0f) {
            // The dot product with strength tells the side of the start: positive along the punch,
            // negative behind it. The slack is for rounding.
            EXPECT_GE(glm::dot(offset, c.strength), -1e-6f);
        }
        tweens.Update(kFrame);
    }
    // Without this, a punch that hardly moved would pass the upper bound above.
    EXPECT_GT(largest, 0.1f * glm::length(c.strength));
    EXPECT_EQ(scale, start);
    EXPECT_EQ(completions, 1);
}

INSTANTIATE_TEST_SUITE_P(Shapes, PunchTest,
                         ::testing::Values(PunchCase{glm::vec3(0.2f), 0.3f, 10, 1.0f},
                                           PunchCase{glm::vec3(0.5f, 0.0f, 0.0f), 0.3f, 10, 0.0f},
                                           PunchCase{glm::vec3(0.1f, 0.3f, 0.0f), 1.0f, 3, 0.5f},
                                           PunchCase{glm::vec3(1.0f), 0.5f, 0, 1.0f}));

TEST_F(TweenTest, PunchWithElasticitySwingsBackPastTheStart) {
    glm::vec3 scale(1.0f);
    Tween t =
        tweens.Punch([&] { return scale; }, [&](glm::vec3 s) { scale = s; }, glm::vec3(0.3f), 1.0f, 4, 1.0f);
    float lowest = 1.0f;
    while (t.IsActive()) {
        // Steps of 0.01 s give about a hundred samples over the second, enough to come near the
        // lowest point of a swing.
        tweens.Update(0.01f);
        lowest = std::min(lowest, scale.x);
    }
    // Below 0.9 means a swing of more than 0.1 behind the start, a third of the strength of 0.3.
    EXPECT_LT(lowest, 0.9f);
}

// ---- Current manager -----------------------------------------------------------------------------

TEST(TweenManagerCurrent, IsWhatTheRuntimeInstalledAndClearsWithIt) {
    EXPECT_FALSE(TweenManager::HasCurrent());
    EXPECT_THROW(TweenManager::Current(), engine::UsageError);
    {
        engine::Runtime runtime;
        // Constructing a Runtime does not provide a manager; InstallTweens has to be called for
        // that.
        EXPECT_THROW(TweenManager::Current(), std::logic_error);
        TweenManager& installed = engine::InstallTweens(runtime);
        EXPECT_EQ(&TweenManager::Current(), &installed);
        // A second install on the same runtime hands back the existing manager, so references
        // taken earlier stay valid.
        EXPECT_EQ(&engine::InstallTweens(runtime), &installed);
    }
    // The runtime was destroyed at the end of the block, and the current manager has to be cleared
    // with it, or Current would return a dangling reference.
    EXPECT_FALSE(TweenManager::HasCurrent());
}

} // namespace
