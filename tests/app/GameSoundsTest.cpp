// What the boot wires into the mix: a tap for every button click (heard while paused too), and the effect
// triggers' confetti and sparkle, a looping one ended by its own stop.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/Boot.h"
#include "app/GameSounds.h"
#include "behaviours/EffectAudioTrigger.h"
#include "platform/audio/AudioSystem.h"
#include "platform/graphics/scene/ParticleSystem.h"
#include "platform/ui/UiModule.h"
#include "support/AudioTestSupport.h"
#include "support/RuntimeFixture.h"

namespace {

using KeepDevice = audio_test::CopyDevice;
using audio_test::Peak;

// A 400 x 200 button in the middle of a 1080 x 1920 screen.
const char* kScene = R"({"objects": [
  {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "CanvasScaler"}], "children": [
    {"name": "Play", "components": [{"type": "RectTransform", "sizeDelta": [400, 200]}, {"type": "Image"},
                                    {"type": "Button"}]}]}
]})";

class GameSounds : public testing_support::RuntimeFixture {
protected:
    GameSounds() {
        Boot::RegisterTypes();
        BootConfig config;
        config.contentRoot = QUILL_CONTENT_DIR;
        Boot::Prepare(rt(), config);
        InstallGameSounds(rt(), engine::audio::InstallAudio(rt(), std::make_unique<KeepDevice>(mix)));
    }
    std::vector<float> mix;
};

TEST_F(GameSounds, EveryClickTapsAndATapIsHeardWhilePaused) {
    LoadSceneJson(nlohmann::json::parse(kScene));
    struct Case {
        const char* what;
        glm::vec2 at;
        bool paused;
        bool heard;
    };
    const Case cases[] = {
        {"a click on the button", {540, 960}, false, true},
        {"a click while paused (a pause menu's)", {540, 960}, true, true},
        {"a press beside the button", {100, 100}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rt().SetPaused(c.paused);
        Step(10); // the mix settles into the pause, or out of it
        mix.clear();
        Press(c.at.x, c.at.y);
        Step();
        Release();
        Step(12);
        EXPECT_EQ(Peak(mix) > 0.02f, c.heard) << Peak(mix);
    }
}

TEST_F(GameSounds, TriggersPlayTheirEffectAndStopTheirOwnLoop) {
    engine::GameObject* sparkle = Create("Sparkle");
    auto* particles = sparkle->AddComponent<engine::ParticleSystem>();
    particles->playOnAwake = false;
    sparkle->AddComponent<EffectAudioTrigger>()->Setup(AudioEffectTypes::Sparkle, PlayTrigger::OnPlay, false,
                                                       0.5f);
    sparkle->GetComponent<EffectAudioTrigger>()->Track(particles);
    engine::GameObject* party = Create("Party");
    party->SetActive(false);
    party->AddComponent<EffectAudioTrigger>()->Setup(AudioEffectTypes::Confetti, PlayTrigger::WhenEnabled,
                                                     true, 0.0f);
    Step(5);
    EXPECT_EQ(Peak(mix), 0.0f) << "nothing plays before a trigger asks";

    particles->Play();
    Step(20);
    EXPECT_GT(Peak(mix), 0.02f) << "the sparkle's particles playing asked for its sound";

    Step(180);
    mix.clear();
    party->SetActive(true);
    Step(60 * 4); // the confetti is 1.8 s long: heard again in its second round
    const size_t secondRound = static_cast<size_t>(2 * 48000 * 2.0);
    EXPECT_GT(Peak(mix, secondRound), 0.02f) << "a looping trigger's confetti repeats";
    party->SetActive(false); // its stop
    Step(60 * 2);            // its fade and the room's echoes
    mix.clear();
    Step(60 * 3);
    EXPECT_LT(Peak(mix), 1.0f / 32768) << "the loop ended with its trigger: below a 16-bit WAV's last bit";
}

} // namespace
