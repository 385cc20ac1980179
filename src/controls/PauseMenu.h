#pragma once
// PauseMenu: the player's controls, from the launch scene for the whole run: a pause control and a sound
// switch on screen in every scene, and the menu the pause opens - a paper card dropped onto the stage
// between closing curtains - offering Resume, Restart this scene, Sound on/off and, on the desktop, Quit.
//
// What pauses: the on-screen control (Pause, bound in scene data), the Escape key, a phone's back gesture,
// and the window losing the focus or the page being hidden. The runtime is paused with it (docs/runtime.md:
// game time, routines, tweens, animators and the world's sound stand still) and picks up exactly where
// it stopped on Resume. Escape and back close the menu again; the focus coming back leaves it up.
//
// Restart this scene replays the current scenario from its start (LevelManager::RestartScenario); while
// there is none to replay (the start panel, a loading screen, the end panel) the button is disabled.
// The sound switch turns both stored volumes off and on (SoundSettings); at launch the component gives
// the stored volumes to the mix.
//
// The menu runs on the frame's real time in an input step of its own, since nothing of the world - its
// updates, tweens, routines - runs while paused; a tap on its buttons is heard while paused.
#include <string>

#include <glm/vec2.hpp>

#include "platform/core/Component.h"
#include "services/LiveInstance.h"

namespace engine {
class Button;
class CanvasGroup;
class RectTransform;
class Text;
} // namespace engine

class PauseMenu : public engine::Behaviour {
public:
    // The live pause menu of the current runtime, or null.
    static PauseMenu* Instance() { return LiveInstance<PauseMenu>::Current(); }
    // Quit is offered where a game quits itself: the desktop, not a phone or a page.
    static bool OffersQuit();

    // Bound to the on-screen controls and the menu's buttons in scene data.
    void Pause();
    void Resume();
    void RestartScene();
    void ToggleSound();
    void QuitGame();

    // The menu is up (the runtime is paused by it).
    bool IsOpen() const { return open_; }
    // How far the menu has come in, 0..1.
    float Shown() const { return shown_; }

    void Serialize(engine::Archive& ar) override;

    // Editor values.
    engine::Ref<engine::GameObject> menu;           // the menu's root, hidden while playing
    engine::Ref<engine::CanvasGroup> menuGroup;     // its opacity
    engine::Ref<engine::RectTransform> card;        // the paper card that drops in from above
    engine::Ref<engine::RectTransform> curtainLeft; // the curtains that close in from the sides
    engine::Ref<engine::RectTransform> curtainRight;
    engine::Ref<engine::Button> restartButton;
    engine::Ref<engine::GameObject> quitButton;
    float quitRowHeight = 150.0f;         // the card is this much shorter where Quit is not offered
    engine::Ref<engine::Text> soundLabel; // the menu's sound button
    std::string soundOnText = "Sound: on";
    std::string soundOffText = "Sound: off";
    engine::Ref<engine::GameObject> soundOnIcon; // the on-screen switch's two faces
    engine::Ref<engine::GameObject> soundOffIcon;
    float openDuration = 0.3f;
    float closeDuration = 0.2f;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // Every frame, paused or not: the keys, the focus and the menu's motion.
    void Frame(float dt);
    void Place(float shown);
    void Refresh();

    int step_ = 0;
    bool open_ = false;
    float shown_ = 0.0f;
    long focusLosses_ = 0;
    glm::vec2 cardRest_{0.0f}, leftRest_{0.0f}, rightRest_{0.0f};
};
