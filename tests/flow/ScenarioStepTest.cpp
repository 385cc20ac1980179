/*
 * Checks what a scenario step switches on when it starts and off when it ends, depending on its
 * hasIntro and skipChoices flags. Load builds a small scene from JSON with the step, its hint and
 * its choice panel inactive, and a test then calls the step's methods directly.
 */
#include <gtest/gtest.h>

#include "FlowFixture.h"
#include "flow/Scenario.h"

using namespace flow_test;

namespace {

class ScenarioStep : public FlowFixture {
protected:
    Scenario* Load(bool hasIntro, bool skipChoices) {
        // The ref values point at the id fields of the other objects, so an id and its refs have
        // to change together.
        nlohmann::json scene = nlohmann::json::parse(R"({"objects": [
          {"id": "step", "name": "Step", "active": false, "components": [{"type": "Scenario", "scenarioIndex": 2,
             "environmentType": 4, "choicePanel": {"ref": "choices"}, "instructionLabel": {"ref": "hint"}}]},
          {"id": "hint", "name": "Hint", "active": false},
          {"id": "choices", "name": "Choices", "active": false,
           "components": [{"type": "CanvasGroup"}, {"type": "FadingPanel", "canvasGroup": {"ref": "choices"}}]}]})");
        // The two flags are patched in by position: the Scenario must stay the first component of
        // the first object.
        scene["objects"][0]["components"][0]["hasIntro"] = hasIntro;
        scene["objects"][0]["components"][0]["skipChoices"] = skipChoices;
        LoadSceneJson(scene, "Step");
        // The argument true includes inactive objects, without which neither component would be
        // found.
        step = rt().FindObjectOfType<Scenario>(true);
        choices = rt().FindObjectOfType<FadingPanel>(true);
        return step;
    }
    Scenario* step = nullptr;
    FadingPanel* choices = nullptr;
};

TEST_F(ScenarioStep, OnStepStartedShowsTheChoicesUnlessThereIsAnIntro) {
    Load(false, false);
    EXPECT_EQ(step->ScenarioIndex(), 2);
    step->OnStepStarted();
    EXPECT_TRUE(step->gameObject()->activeSelf());
    EXPECT_TRUE(choices->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(choices->canvasGroup->alpha, 0.0f) << "fading in";
    step->OnStepEnded();
    EXPECT_FALSE(step->gameObject()->activeSelf());
}

TEST_F(ScenarioStep, WithAnIntroOnlyTheStepObjectComesOn) {
    Load(true, false);
    step->OnStepStarted();
    EXPECT_TRUE(step->gameObject()->activeSelf());
    EXPECT_FALSE(choices->gameObject()->activeSelf());
    step->ShowInstruction();
    EXPECT_TRUE(rt().Find("Hint") != nullptr);
}

TEST_F(ScenarioStep, SkippingChoicesClosesTheHiddenPanelFromFullOpacity) {
    Load(false, true);
    int closed = 0;
    choices->OnViewClosedEvent.AddListener([&] { ++closed; });
    // Closing the panel, rather than leaving it hidden, is what raises the closed event: it comes
    // on at full opacity and takes 18 frames to fade.
    step->OnStepStarted();
    EXPECT_TRUE(choices->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(choices->canvasGroup->alpha, 1.0f);
    Step(18);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(choices->gameObject()->activeSelf());
}

} // namespace
