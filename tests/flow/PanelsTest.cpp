/*
 * Checks the panels that fade: a panel shown and closed on request, a transition screen that runs
 * a callback once it covers the view and then closes itself, and a hint that waits, fades and
 * switches its object off. MakePanel wires a panel to the fixture's ready and closed counters, and
 * the tests step frames and compare opacity, active state and counts. At 60 frames a second a 0.3
 * s fade takes 18 frames, which is where most of the frame numbers come from.
 */
#include <gtest/gtest.h>

#include "FlowFixture.h"
#include "loading/FadeOnEnable.h"
#include "loading/TransitionScreen.h"

using namespace flow_test;

namespace {

class Panels : public FlowFixture {
protected:
    // Builds an object with an opacity group and a panel of type P, and counts its events. The
    // active flag is applied before the components are added, so a panel made inactive does not
    // wake until it is shown.
    template <class P> P* MakePanel(const std::string& name, bool active) {
        engine::GameObject* go = Create(name);
        go->SetActive(active);
        auto* group = go->AddComponent<engine::CanvasGroup>();
        auto* panel = go->AddComponent<P>();
        panel->canvasGroup = group;
        // The counters belong to the fixture, not to the panel, so making another panel starts
        // them again from 0.
        ready = closed = 0;
        panel->OnViewReadyEvent.AddListener([this] { ++ready; });
        panel->OnViewClosedEvent.AddListener([this] { ++closed; });
        return panel;
    }
    int ready = 0, closed = 0;
};

// Walks one panel through showing and closing from both the hidden and the visible state; the
// counts add up from step to step.
TEST_F(Panels, ShowAndCloseFromEachState) {
    FadingPanel* p = MakePanel<FadingPanel>("Panel", false);
    // Hidden -> Show: fades in from 0, ready once.
    p->Show();
    EXPECT_TRUE(p->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(p->canvasGroup->alpha, 0.0f);
    Step(18);
    EXPECT_FLOAT_EQ(p->canvasGroup->alpha, 1.0f);
    EXPECT_EQ(ready, 1);
    // Visible -> Show again: restarts from 0.
    p->Show();
    EXPECT_FLOAT_EQ(p->canvasGroup->alpha, 0.0f);
    Step(18);
    EXPECT_EQ(ready, 2);
    // Visible -> Close: from 1 to 0, closed event, then hidden.
    p->Close();
    // Stopping one frame short of the 18 pins the moment: the panel is still active after 17
    // frames, and the next one raises the event and hides it.
    Step(17);
    EXPECT_TRUE(p->gameObject()->activeSelf());
    Step();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(p->gameObject()->activeSelf());
    // Hidden -> Close: shown at full opacity, fades out, hidden again.
    p->Close();
    // Closing a hidden panel first brings it back at full opacity, in the same call, so there is
    // something to fade out.
    EXPECT_TRUE(p->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(p->canvasGroup->alpha, 1.0f);
    Step(18);
    EXPECT_EQ(closed, 2);
    EXPECT_FALSE(p->gameObject()->activeSelf());
}

TEST_F(Panels, ANewShowReplacesACloseStillFading) {
    FadingPanel* p = MakePanel<FadingPanel>("Panel", false);
    p->Show();
    Step(18);
    ASSERT_EQ(ready, 1);
    p->Close();
    Step(5);
    p->Show(); // before the fade-out has finished
    // Long enough for both fades: the old one had 13 of its 18 frames left and the new one needs
    // 18. A fade-out still running would have hidden the panel by now.
    Step(30);
    EXPECT_TRUE(p->gameObject()->activeSelf()) << "the old fade-out no longer hides the panel";
    EXPECT_FLOAT_EQ(p->canvasGroup->alpha, 1.0f);
    // A close that is replaced raises no closed event.
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(ready, 2);
}

TEST_F(Panels, TransitionScreenRunsOnlyTheLastCallbackOnceAndClosesItself) {
    TransitionScreen* t = MakePanel<TransitionScreen>("Cover", true);
    // It was made active, so the screen has hidden itself on being added.
    EXPECT_FALSE(t->gameObject()->activeSelf()) << "starts hidden";
    EXPECT_FLOAT_EQ(t->fadeDuration, 0.3f);
    t->autoClose = true;
    t->OnViewReadyEvent.AddBinding(t, "OnViewReady");
    int first = 0, second = 0;
    t->Show([&] { ++first; });
    // Only 5 of the 18 fade-in frames, so the first callback is still waiting when the second one
    // replaces it.
    Step(5);
    t->Show([&] { ++second; });
    Step(30);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    ASSERT_TRUE(StepUntil([&] { return closed == 1; }, 120)) << "auto close after its delay";
    EXPECT_FALSE(t->gameObject()->activeSelf());
    EXPECT_EQ(second, 1);
    // A second transition screen destroys itself.
    engine::GameObject* extra = Create("Extra");
    extra->AddComponent<TransitionScreen>();
    // Destruction takes effect as the frame runs, so the object can only be looked up as gone
    // after a step.
    Step();
    EXPECT_EQ(rt().Find("Extra"), nullptr);
    EXPECT_EQ(TransitionScreen::Instance(), t);
}

// A second Show at any point of the first one's life - fading in, ready with its close pending, just before
// that close, fading out, hidden again - runs its own callback exactly once, on a fully opaque cover.
TEST_F(Panels, TransitionScreenShownAgainRunsTheNewCallbackOnce) {
    struct Case {
        const char* when;
        int secondShowFrame; // frames after the first Show (ready at 18, close due at 48, hidden at 66)
        // 0 only when the second Show comes before frame 18, when the first showing becomes ready.
        int firstRuns;
        // A closing that the second Show interrupts is not counted, so 2 is reached only when the
        // first showing was already hidden, at frame 66.
        int closedEvents;
    };
    // The times follow from 18 frames of fade-in, 30 of waiting and 18 of fade-out. At 47 a close
    // left over from the first showing would strike one frame later, and 55 is 7 frames into the
    // fade-out.
    const Case cases[] = {
        {"while fading in", 5, 0, 1},
        {"while its automatic close is pending", 25, 1, 1},
        {"the frame before the pending close", 47, 1, 1},
        {"while closing", 55, 1, 1},
        {"after it has closed", 100, 1, 2},
    };
    for (const Case& c : cases) {
        TransitionScreen* t = MakePanel<TransitionScreen>(std::string("Cover ") + c.when, true);
        t->autoClose = true;
        t->OnViewReadyEvent.AddBinding(t, "OnViewReady");
        int first = 0, second = 0;
        // Starts at a value no opacity has, so a callback that never ran cannot look like a good
        // result.
        float alphaAtSecond = -1.0f;
        t->Show([&] { ++first; });
        Step(c.secondShowFrame);
        t->Show([&] {
            ++second;
            alphaAtSecond = t->canvasGroup->alpha;
        });
        ASSERT_TRUE(StepUntil([&] { return second > 0; }, 120)) << c.when << ": the new callback never ran";
        EXPECT_FLOAT_EQ(alphaAtSecond, 1.0f) << c.when;
        EXPECT_TRUE(t->gameObject()->activeSelf()) << c.when;
        // Well beyond the 66 frames of a full showing, so a callback run twice or a second close
        // would show up in the counts.
        Step(200);
        EXPECT_EQ(second, 1) << c.when;
        EXPECT_EQ(first, c.firstRuns) << c.when;
        EXPECT_EQ(closed, c.closedEvents) << c.when << ": closes by itself after the new showing";
        EXPECT_FALSE(t->gameObject()->activeSelf()) << c.when;
        // The screen must be gone before the next round makes its own, because a second transition
        // screen destroys itself while another exists.
        engine::Object::Destroy(t->gameObject());
        Step();
    }
}

// A callback that shows the cover again (a second rearrangement) gets the cover back before it closes.
TEST_F(Panels, TransitionScreenShownFromItsOwnCallback) {
    TransitionScreen* t = MakePanel<TransitionScreen>("Cover", true);
    t->autoClose = true;
    t->OnViewReadyEvent.AddBinding(t, "OnViewReady");
    int first = 0, second = 0;
    t->Show([&] {
        ++first;
        t->Show([&] { ++second; });
    });
    // The inner showing begins near frame 18, is ready near 36 and hidden near 84, so 300 frames
    // leave ample room for a stray second close.
    Step(300);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(t->gameObject()->activeSelf());
}

TEST_F(Panels, FadeOnEnableOnceOnlyAndZeroDuration) {
    engine::GameObject* go = Create("Hint");
    // Kept inactive while the fields are set, so that enabling it, which starts the wait, already
    // sees them.
    go->SetActive(false);
    auto* group = go->AddComponent<engine::CanvasGroup>();
    auto* f = go->AddComponent<FadeOnEnable>();
    f->canvasGroup = group;
    f->showOnlyOnceInLifetime = true;
    f->waitDuration = 0.5f;
    f->fadeDuration = 0.0f;
    go->SetActive(true);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    // The wait of 0.5 s is 30 frames: still shown after 29, gone with the next.
    Step(29);
    EXPECT_TRUE(go->activeSelf());
    Step();
    EXPECT_FLOAT_EQ(group->alpha, 0.0f) << "duration 0: straight from the wait to 0";
    EXPECT_FALSE(go->activeSelf());
    go->SetActive(true);
    EXPECT_FALSE(go->activeSelf()) << "only once in its life";
    // The refused second showing is not counted.
    EXPECT_EQ(f->NumberShown(), 1);
}

TEST_F(Panels, FadeOnEnableStopsWhenSwitchedOffAndStartsOverWhenEnabledAgain) {
    engine::GameObject* go = Create("Hint");
    auto* group = go->AddComponent<engine::CanvasGroup>();
    go->SetActive(false);
    auto* f = go->AddComponent<FadeOnEnable>();
    f->canvasGroup = group;
    f->waitDuration = 0.5f;
    go->SetActive(true);
    Step(10);
    f->SetEnabled(false); // the component alone
    // With the 10 frames before, this goes far past the 30-frame wait, so a fade that was merely
    // delayed would have started.
    Step(60);
    EXPECT_TRUE(go->activeSelf()) << "the stopped fade never deactivates its object";
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    f->SetEnabled(true);
    // Being enabled again counts as a new showing and begins with the full wait.
    EXPECT_EQ(f->NumberShown(), 2);
    ASSERT_TRUE(StepUntil([&] { return !go->activeSelf(); }, 120));
}

TEST_F(Panels, AFirstScenarioWithoutALevelManagerIsAClearError) {
    engine::GameObject* go = Create("Scenario");
    auto* overlay = Create("Overlay", go->transform())->AddComponent<engine::CanvasGroup>();
    auto* s = go->AddComponent<RecordingSequence>();
    s->isFirstSequence = true;
    (void)overlay;
    // The error is raised when the scenario starts, in its first frame. Only the type of the error
    // is checked here, not its text.
    EXPECT_THROW(Step(), engine::ContentError);
}

// Each fade frame multiplies the current opacity by a shrinking factor instead of setting it from
// the elapsed time, so the factors compound. After three frames it is 29/30 * 28/30 * 27/30, about
// 0.81, where a linear fade would be at 0.9.
TEST_F(Panels, FadeOnEnableFallsFasterThanLinear) {
    engine::GameObject* go = Create("Hint");
    auto* group = go->AddComponent<engine::CanvasGroup>();
    go->SetActive(false);
    auto* f = go->AddComponent<FadeOnEnable>();
    f->canvasGroup = group;
    f->waitDuration = 0.0f;
    f->fadeDuration = 0.5f;
    go->SetActive(true);
    Step(); // the wait ends and the first fade frame has factor 0
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    // Product of (1 - k/30) over the next frames.
    float expected = 1.0f;
    for (int k = 1; k <= 15; ++k) {
        Step();
        expected *= 1.0f - static_cast<float>(k) / 30.0f;
    }
    // Half way through the 30 frames the product is about 0.007, while a linear fade would still
    // be at 0.5.
    EXPECT_NEAR(group->alpha, expected, 1e-4f);
    ASSERT_TRUE(StepUntil([&] { return !go->activeSelf(); }, 60));
    EXPECT_EQ(f->NumberShown(), 1);
}

} // namespace
