// The player's controls in the shipped launch scene: every way of pausing stops the world and its sound
// and opens the menu; Resume and Escape go on from exactly there; Restart replays the scene and is offered
// only while one plays; the sound switch is stored and heard (or not) at the next launch; Quit only on the
// desktop.
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "app/Boot.h"
#include "app/GameSounds.h"
#include "controls/PauseMenu.h"
#include "controls/SoundSettings.h"
#include "flow/LevelManager.h"
#include "loading/FadingPanel.h"
#include "loading/LoadingScreen.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Application.h"
#include "platform/core/Time.h"
#include "platform/input/model/Input.h"
#include "platform/serialize/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/AudioTestSupport.h"
#include "support/RuntimeFixture.h"

namespace {

using KeepDevice = audio_test::CopyDevice;
using audio_test::Peak;

// Boots the shipped content in the fixture's runtime for a chosen platform and records the mix in
// a vector, so that tests can tell silence from sound by its peak. Without an argument the
// platform is a desktop one, which the Quit test varies.
class Controls : public testing_support::RuntimeFixture {
protected:
    explicit Controls(engine::RuntimePlatform platform = engine::RuntimePlatform::LinuxPlayer) {
        Boot::RegisterTypes();
        BootConfig config;
        config.contentRoot = QUILL_CONTENT_DIR;
        config.platform = platform;
        // Types, content root, scene list and audio are all set up before the first scene loads,
        // because objects in that scene may need them as soon as they come to life.
        Boot::Prepare(rt(), config);
        Boot::ListScenes(rt());
        audio = &engine::audio::InstallAudio(rt(), std::make_unique<KeepDevice>(mix));
        InstallGameSounds(rt(), *audio);
        rt().LoadSceneNow("Loading");
    }
    // This and Level() dereference the current instance, so they may be called only while a scene
    // that holds one is loaded.
    PauseMenu& Menu() const { return *PauseMenu::Instance(); }
    LevelManager& Level() const { return *LevelManager::Instance(); }
    bool Loading() const { return LoadingScreen::Instance()->loadingScreen->activeSelf(); }
    // The level started and its first scene playing (the cover gone).
    void PlayFirstScene() {
        // Both conditions matter: the start panel can be active while the loading cover still lies
        // over it, and a tap would then not reach the button. A failed ASSERT in this helper
        // returns from the helper alone; the calling test goes on.
        ASSERT_TRUE(
            StepUntil([&] { return Level().startPanel->gameObject()->activeSelf() && !Loading(); }, 900));
        Tap("StartButton");
        ASSERT_TRUE(Level().IsStarted());
        StepSeconds(2.0f);
    }
    // A tap at the centre of the named interface element, through the event system.
    void Tap(const std::string& name) {
        engine::GameObject* go = rt().Find(name);
        // Being active itself is not enough, since a hidden parent hides the element too. A button
        // that is shown but disabled passes, which the restart test relies on.
        ASSERT_TRUE(go && go->activeInHierarchy()) << name;
        const auto r = go->GetComponent<engine::RectTransform>()->GetScreenRect();
        Press(r.x + r.width * 0.5f, r.y + r.height * 0.5f, true);
        // Press and release each get their own frame, so that the event system sees the pointer
        // down before it sees it up.
        Step();
        Release(true);
        Step();
    }
    // The on-screen control, and the frames the card takes to come down.
    void OpenMenu() {
        Tap("PauseButton");
        // The comparison is exact, so the card's progress has to end on 1 itself and not just near
        // it.
        ASSERT_TRUE(StepUntil([&] { return Menu().Shown() == 1.0f; }, 60));
    }
    std::vector<float> mix;
    engine::audio::AudioSystem* audio = nullptr;
};

TEST_F(Controls, EveryWayOfPausingStopsTheWorldAndItsSoundAndResumeGoesOnFromThere) {
    PlayFirstScene();
    // Pairs a way of pausing with a way of resuming, as closures, so that one loop can run the
    // same checks on each pair.
    struct Case {
        const char* what;
        std::function<void()> pause;
        std::function<void()> resume;
    };
    const Case cases[] = {
        {"the on-screen control, then Resume", [&] { Tap("PauseButton"); }, [&] { Tap("ResumeButton"); }},
        {"Escape, then Escape", [&] { engine::Input::PushKey(engine::KeyCode::Escape); },
         [&] { engine::Input::PushKey(engine::KeyCode::Escape); }},
        {"the back gesture, then back", [&] { engine::Input::PushKey(engine::KeyCode::Back); },
         [&] { engine::Input::PushKey(engine::KeyCode::Back); }},
        {"the window losing the focus, then Resume",
         [&] {
             engine::Application::SetFocused(false);
             engine::Application::SetFocused(true); // back before the next frame: the loss still counts
         },
         [&] { Tap("ResumeButton"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(Menu().IsOpen());
        StepSeconds(0.5f);
        c.pause();
        // A pushed key or a focus change is handled in a following frame. Tap has stepped two
        // frames already, and two more do no harm.
        Step(2);
        ASSERT_TRUE(Menu().IsOpen());
        EXPECT_TRUE(rt().paused());
        // Taken once the pause holds and compared after 70 more frames. The time must be exactly
        // equal, as even one running frame would move it.
        const double time = rt().timeAsDouble();
        const size_t routines = rt().runningRoutineCount();
        Step(10); // the mix's fade out
        mix.clear();
        Step(60);
        EXPECT_EQ(rt().timeAsDouble(), time) << "game time stood still";
        EXPECT_EQ(rt().runningRoutineCount(), routines);
        EXPECT_EQ(Peak(mix), 0.0f) << "the world's sound stopped with it";
        EXPECT_FLOAT_EQ(Menu().Shown(), 1.0f) << "the menu came in on real time";
        EXPECT_TRUE(Menu().menu->activeSelf());
        c.resume();
        Step(2);
        EXPECT_FALSE(Menu().IsOpen());
        EXPECT_FALSE(rt().paused());
        EXPECT_GT(rt().timeAsDouble(), time);
        // IsOpen is false as soon as the game resumes, but the menu object may stay active while
        // it moves out, so its state is checked half a second later.
        StepSeconds(0.5f);
        EXPECT_FALSE(Menu().menu->activeSelf()) << "the menu has gone";
        // Cleared again so that the peak comes from sound made after the resume.
        mix.clear();
        Step(30);
        EXPECT_GT(Peak(mix), 0.0f) << "the music plays on";
    }
}

TEST_F(Controls, RestartIsOfferedWhileASceneIsPlayingAndReplaysIt) {
    ASSERT_TRUE(StepUntil([&] { return Level().startPanel->gameObject()->activeSelf() && !Loading(); }, 900));
    OpenMenu();
    // The same button is checked again after the level has started, so the menu must outlive the
    // change from start panel to playing scene.
    auto* restart = rt().Find("RestartButton")->GetComponent<engine::Button>();
    EXPECT_FALSE(restart->IsInteractable()) << "nothing to replay under the start panel";
    Tap("RestartButton");
    EXPECT_TRUE(Menu().IsOpen()) << "a disabled button does nothing";
    Tap("ResumeButton");
    Tap("StartButton");
    ASSERT_TRUE(Level().IsStarted()) << "the level started";
    StepSeconds(2.0f);
    // Kept for comparing addresses and never dereferenced, because the restart replaces this
    // object.
    engine::GameObject* room = rt().Find("Hallway");
    OpenMenu();
    EXPECT_TRUE(restart->IsInteractable());
    Tap("RestartButton");
    EXPECT_FALSE(Menu().IsOpen()) << "the menu closes for the replay";
    EXPECT_TRUE(LogContains("LevelManager: restarting scenario 0 ('Scenario_1A')"));
    // Between unloading and loading Find returns null, which also differs from the old room; the
    // second half waits for a real new one.
    ASSERT_TRUE(StepUntil([&] { return rt().Find("Hallway") != room && rt().Find("Hallway"); }, 600))
        << "the scene was loaded afresh";
    EXPECT_EQ(Level().CurrentScenarioIndex(), 0);
    EXPECT_TRUE(Level().IsStarted()) << "and plays at once, without the start panel";
    EXPECT_FALSE(Level().startPanel->gameObject()->activeSelf());
}

TEST_F(Controls, TheSoundSwitchIsStoredAndTheMixFollowsIt) {
    ASSERT_TRUE(StepUntil([&] { return Level().startPanel->gameObject()->activeSelf() && !Loading(); }, 900));
    EXPECT_TRUE(Menu().soundOnIcon->activeSelf());
    Tap("SoundButton");
    // The -1 is the fallback for a missing key, so a value that was never stored cannot pass for
    // the expected 0.
    EXPECT_EQ(engine::Settings::GetFloat(SoundSettings::SoundVolumeKey, -1), 0.0f);
    EXPECT_EQ(engine::Settings::GetFloat(SoundSettings::MusicVolumeKey, -1), 0.0f);
    EXPECT_TRUE(Menu().soundOffIcon->activeSelf());
    EXPECT_FALSE(Menu().soundOnIcon->activeSelf());
    Step(120); // the tap's own echoes
    mix.clear();
    Step(60);
    // Echoes fade gradually, so the limit is one 16-bit step, about 0.00003, instead of exactly 0.
    EXPECT_LT(Peak(mix), 1.0f / 32768) << "both volumes at 0: a silent mix, below a 16-bit WAV's last bit";
    OpenMenu();
    // The sound was switched off with the button outside the menu, so this shows that both
    // controls follow one stored state.
    EXPECT_EQ(rt().Find("SoundSwitch")->GetComponentInChildren<engine::Text>()->text, "Sound: off");
    Tap("SoundSwitch"); // the menu's own switch
    EXPECT_EQ(engine::Settings::GetFloat(SoundSettings::SoundVolumeKey, -1), 1.0f);
    EXPECT_EQ(rt().Find("SoundSwitch")->GetComponentInChildren<engine::Text>()->text, "Sound: on");
    EXPECT_TRUE(Menu().soundOnIcon->activeSelf());
}

// The next launch reads the switch: a stored 0 and 0 is silent from the first frame.
TEST_F(Controls, AStoredSilenceIsSilentFromTheFirstFrameOfTheNextLaunch) {
    engine::Settings::SetFloat(SoundSettings::SoundVolumeKey, 0.0f);
    engine::Settings::SetFloat(SoundSettings::MusicVolumeKey, 0.0f);
    // Declared before the runtime and so destroyed after it, since the runtime's audio device
    // writes here. It is never cleared, so the peak covers loading too.
    std::vector<float> next;
    engine::Runtime launch;
    BootConfig config;
    config.contentRoot = QUILL_CONTENT_DIR;
    Boot::Prepare(launch, config);
    Boot::ListScenes(launch);
    InstallGameSounds(launch, engine::audio::InstallAudio(launch, std::make_unique<KeepDevice>(next)));
    launch.LoadSceneNow("Loading");
    for (int i = 0; i < 300; ++i)
        launch.RunFrame(dt);
    // Without this check the silent mix would also pass if no music had been started at all.
    EXPECT_FALSE(engine::audio::AudioSystem::Current()->music().empty()) << "the song is playing, unheard";
    EXPECT_EQ(Peak(next), 0.0f);
    EXPECT_FALSE(SoundSettings::SoundOn());
}

class ControlsOn : public Controls, public testing::WithParamInterface<engine::RuntimePlatform> {
protected:
    // GetParam can be used this early because gtest sets the parameter before it constructs the
    // fixture.
    ControlsOn() : Controls(GetParam()) {}
};

TEST_P(ControlsOn, QuitIsOfferedOnlyOnTheDesktop) {
    const bool desktop = GetParam() == engine::RuntimePlatform::LinuxPlayer;
    ASSERT_TRUE(StepUntil([&] { return Level().startPanel->gameObject()->activeSelf() && !Loading(); }, 900));
    OpenMenu();
    // A missing button and a hidden one both count as not offered; the null test comes first to
    // guard the call after it.
    EXPECT_EQ(rt().Find("QuitButton") != nullptr && rt().Find("QuitButton")->activeInHierarchy(), desktop);
    const float card = rt().Find("Card")->GetComponent<engine::RectTransform>()->sizeDelta.y;
    // The two heights differ by 880 - 730 = 150, the space of the Quit row.
    EXPECT_EQ(card, desktop ? 880.0f : 730.0f) << "the card is one row shorter without Quit";
    if (desktop) {
        Tap("QuitButton");
        // Quitting sets a flag instead of ending the process, so the test can read it afterwards.
        EXPECT_TRUE(engine::Application::quitRequested());
    }
}

// The platform's name becomes the suffix of the test's name, so names must differ from one another
// and hold just letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Platforms, ControlsOn,
                         testing::Values(engine::RuntimePlatform::LinuxPlayer,
                                         engine::RuntimePlatform::Android,
                                         engine::RuntimePlatform::WebGLPlayer),
                         [](const auto& info) { return engine::Application::PlatformName(info.param); });

} // namespace
