/*
 * Steps the engine frame by frame and checks how tweens move transforms, finish, loop and let go
 * of destroyed objects. Positions and scales are read back after each batch of steps, while one
 * coroutine records the frame in which it resumes. The expected frame counts rest on a fixed step
 * of 1/60 s, so a tween of 0.5 s ends on its 30th step.
 */
#include <gtest/gtest.h>

#include "platform/core/Time.h"
#include "platform/tween/TweenRuntime.h"
#include "support/RuntimeFixture.h"
#include "support/TestTypes.h"

using namespace engine;

namespace {

class TweenRuntime : public testing_support::RuntimeFixture {};

// Both arguments must outlive the routine: it writes through the doneAt reference only after the
// tween is done, frames after the call that started it.
Routine AwaitMove(Transform* t, long& doneAt) {
    co_await DOLocalMove(t, glm::vec3(0, 1, 0), 0.5f);
    doneAt = Time::frameCount;
}

TEST_F(TweenRuntime, RoutinesAwaitTweensWhichCompleteInTheTweenStep) {
    GameObject* go = Create("Mover");
    auto* owner = go->AddComponent<testing_support::Recorder>();
    long doneAt = -1;
    Step();
    // Frames are counted from here, after one settling step, so the result does not depend on how
    // many frames the fixture ran before.
    long started = Time::frameCount;
    owner->StartRoutine(AwaitMove(go->transform(), doneAt));
    Step(30);
    EXPECT_FLOAT_EQ(go->transform()->localPosition().y, 1.0f);
    // The tween completes in the tween step of frame started+30, after routines ran: the routine sees it next
    // frame.
    EXPECT_EQ(doneAt, -1);
    Step();
    EXPECT_EQ(doneAt, started + 31);
}

TEST_F(TweenRuntime, TweensOfADestroyedObjectStopWithoutTouchingIt) {
    GameObject* go = Create("Doomed");
    Tween t = DOLocalMoveX(go->transform(), 5.0f, 1.0f);
    Step(3);
    Object::Destroy(go);
    Step(); // destroyed at the end of this frame
    // Destruction and the tween's removal fall in different frames, so the handle is asked only
    // after this second step.
    Step(); // the next tween update drops it
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenRuntime, YoyoBobsBetweenStartAndEndEndlessly) {
    Transform* t = Create("Bob")->transform();
    t->SetLocalPosition({0, 1.0f, 0});
    DOLocalMoveY(t, 1.2f, 0.5f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
    // Both start outside the path of 1.0 to 1.2, so the first frame replaces them.
    float lo = 10, hi = -10;
    for (int i = 0; i < 120; ++i) {
        Step();
        lo = std::min(lo, t->localPosition().y);
        hi = std::max(hi, t->localPosition().y);
        // Index 29 is the 30th step, 0.5 s in, at the far end of the first leg; index 59 is back
        // at the start after the return leg.
        if (i == 29) {
            EXPECT_NEAR(t->localPosition().y, 1.2f, 1e-5f);
        }
        if (i == 59) {
            EXPECT_NEAR(t->localPosition().y, 1.0f, 1e-5f);
        }
    }
    EXPECT_NEAR(lo, 1.0f, 1e-3f);
    EXPECT_NEAR(hi, 1.2f, 1e-5f);
}

TEST_F(TweenRuntime, LookAtAndPunchShortcuts) {
    Transform* t = Create("Turner")->transform();
    DOLookAt(t, glm::vec3(10, 0, 0), 0.25f);
    Transform* s = Create("Puncher")->transform();
    DOPunchScale(s, glm::vec3(0.2f), 0.3f, 10, 1.0f);
    float swing = 0;
    // 24 steps are 0.4 s, longer than the look (0.25 s) and the punch (0.3 s), so both have
    // settled when the loop ends.
    for (int i = 0; i < 24; ++i) {
        Step();
        swing = std::max(swing, std::abs(s->localScale().x - 1.0f));
    }
    EXPECT_GT(swing, 0.05f) << "punching";
    EXPECT_NEAR(t->forward().x, 1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(s->localScale().x, 1.0f) << "a punch springs back to its start";
}

} // namespace
