/*
 * Checks when a trigger component asks for a sound effect and when it asks for it to stop.
 * Requests go to a static sink, which the fixture replaces with one that records them, so the
 * tests look at the requests and no audio is played. A request can come from enabling the
 * component, from calling its method, or from a tracked particle system starting; a looping sound
 * is also asked to stop.
 */
#include <gtest/gtest.h>

#include "BehavioursFixture.h"
#include "behaviours/EffectAudio.h"
#include "behaviours/EffectAudioTrigger.h"
#include "platform/core/ContentError.h"
#include "platform/core/Registry.h"
#include "platform/graphics/scene/GraphicsTypes.h"
#include "platform/graphics/scene/ParticleSystem.h"

namespace {

using Action = EffectAudioRequest::Action;

class EffectAudioTriggerTest : public behaviours_test::BehavioursFixture {
protected:
    // The base fixture does not register the graphics types, and one test names ParticleSystem in
    // its scene data.
    EffectAudioTriggerTest() {
        engine::RegisterGraphicsTypes();
        EffectAudio::SetSink([this](const EffectAudioRequest& r) { requests.push_back(r); });
    }
    // The sink captures this fixture and is held statically, so it has to be cleared before the
    // recorded list goes away.
    ~EffectAudioTriggerTest() override { EffectAudio::SetSink({}); }

    // The object is left inactive, so a WhenEnabled trigger asks for nothing until the test
    // activates it, after Setup has run.
    EffectAudioTrigger* Make(AudioEffectTypes effect, PlayTrigger trigger, bool loop, float cooldown) {
        engine::GameObject* go = Create("Party");
        go->SetActive(false);
        auto* t = go->AddComponent<EffectAudioTrigger>();
        t->Setup(effect, trigger, loop, cooldown);
        return t;
    }
    std::vector<EffectAudioRequest> requests;
};

TEST_F(EffectAudioTriggerTest, WhenEnabledAsksOnEveryEnablingOutsideTheCooldown) {
    EffectAudioTrigger* t = Make(AudioEffectTypes::Confetti, PlayTrigger::WhenEnabled, false, 1.0f);
    t->gameObject()->SetActive(true);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].action, Action::Play);
    EXPECT_EQ(requests[0].effect, AudioEffectTypes::Confetti);
    EXPECT_FALSE(requests[0].loop);
    EXPECT_EQ(requests[0].source, "Party");
    Step(30); // half a second: still cooling down
    t->SetEnabled(false);
    t->SetEnabled(true);
    EXPECT_EQ(requests.size(), 1u);
    // 30 + 31 frames are just over the 1 s cooldown counted from the first request. The refused
    // attempt halfway did not restart it; otherwise only 31 frames would have passed and the next
    // enabling would be refused as well.
    Step(31);
    t->SetEnabled(false);
    EXPECT_EQ(requests.size(), 1u) << "a one-shot sound has nothing to stop";
    t->SetEnabled(true);
    EXPECT_EQ(requests.size(), 2u);
}

TEST_F(EffectAudioTriggerTest, OnPlayAsksOnlyWhenCalledAndALoopStopsOnDisable) {
    EffectAudioTrigger* t = Make(AudioEffectTypes::Sparkle, PlayTrigger::OnPlay, true, 0.0f);
    t->gameObject()->SetActive(true);
    EXPECT_TRUE(requests.empty());
    engine::Registry::Instance().FindMethod(*t, "PlayAudioEffect")(t);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(requests[0].loop);
    t->gameObject()->SetActive(false);
    // Looping is what makes the difference here: disabling sends a stop for the same effect, which
    // a one-shot trigger does not do.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].action, Action::Stop);
    EXPECT_EQ(requests[1].effect, AudioEffectTypes::Sparkle);
}

// Looping is on and the trigger is WhenEnabled, so enabling, the direct call and disabling would
// each send a request for a real effect.
TEST_F(EffectAudioTriggerTest, TheNullEffectAsksForNothing) {
    EffectAudioTrigger* t = Make(AudioEffectTypes::Null, PlayTrigger::WhenEnabled, true, 0.0f);
    t->gameObject()->SetActive(true);
    t->PlayAudioEffect();
    t->gameObject()->SetActive(false);
    EXPECT_TRUE(requests.empty());
}

TEST_F(EffectAudioTriggerTest, TrackedParticlesStartAndEndTheSound) {
    EffectAudioTrigger* t = Make(AudioEffectTypes::Confetti, PlayTrigger::OnPlay, true, 0.0f);
    auto* particles = Create("Burst")->AddComponent<engine::ParticleSystem>();
    t->Track(particles);
    t->gameObject()->SetActive(true);
    Step();
    EXPECT_TRUE(requests.empty());
    particles->Play();
    // The change in the particle system is noticed during a frame, so a step is needed after Play
    // and again after Stop before the request can be expected.
    Step();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].action, Action::Play);
    particles->Stop();
    Step();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].action, Action::Stop);
}

TEST_F(EffectAudioTriggerTest, SettingsFromSceneDataAndBadEnumerationsRefused) {
    LoadSceneJson(nlohmann::json::parse(R"({"objects": [
        {"id": "fx", "name": "Fx", "components": [{"type": "ParticleSystem"}]},
        {"name": "Horn", "components": [{"type": "EffectAudioTrigger", "audioEffectType": 2, "playTrigger": 0,
          "loop": false, "playCooldown": 0.5, "particleSystem": {"ref": "fx"}, "trackParticleSystem": false}]}
    ]})"));
    ASSERT_EQ(requests.size(), 1u) << "WhenEnabled: asks as the scene comes up";
    EXPECT_EQ(requests[0].effect, AudioEffectTypes::Sparkle);
    EXPECT_EQ(requests[0].source, "Horn");

    // One value just past the last effect and one below the first trigger: loading has to throw
    // for either, not fall back to a default.
    for (const char* bad : {R"("audioEffectType": 3)", R"("playTrigger": -1)"}) {
        const std::string json =
            std::string(R"({"objects": [{"name": "Bad", "components": [{"type": "EffectAudioTrigger", )") +
            bad + "}]}]}";
        EXPECT_THROW(LoadSceneJson(nlohmann::json::parse(json), "Bad"), engine::ContentError) << bad;
    }
    EffectAudio::SetSink({});
    EffectAudio::Request({Action::Play, AudioEffectTypes::Confetti, false, "x"}); // dropped without a sink
    // Still the single request from the horn, so neither the refused scenes nor the request made
    // without a sink reached the list.
    EXPECT_EQ(requests.size(), 1u);
}

} // namespace
