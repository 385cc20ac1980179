/*
 * Keeps two states apart: open_ flips at once together with the runtime's pause, while shown_
 * follows it a little each frame. Pause and Resume change the first. Frame reads the keys and
 * focus losses, moves shown_ toward its target and hands it to Place, which turns it into opacity
 * and offsets from the rest positions. Awake has to run before the rest, since it records those
 * positions and adds the step that calls Frame.
 */
#include "controls/PauseMenu.h"

#include <algorithm>
#include <cmath>

#include "controls/SoundSettings.h"
#include "flow/LevelManager.h"
#include "platform/core/Application.h"
#include "platform/core/ContentError.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/input/model/Input.h"
#include "platform/serialize/Archive.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

void PauseMenu::Serialize(engine::Archive& ar) {
    Behaviour::Serialize(ar);
    ar.Field("menu", menu);
    ar.Field("menuGroup", menuGroup);
    ar.Field("card", card);
    ar.Field("curtainLeft", curtainLeft);
    ar.Field("curtainRight", curtainRight);
    ar.Field("restartButton", restartButton);
    ar.Field("quitButton", quitButton);
    ar.Field("quitRowHeight", quitRowHeight);
    ar.Field("soundLabel", soundLabel);
    ar.Field("soundOnText", soundOnText);
    ar.Field("soundOffText", soundOffText);
    ar.Field("soundOnIcon", soundOnIcon);
    ar.Field("soundOffIcon", soundOffIcon);
    ar.Field("openDuration", openDuration);
    ar.Field("closeDuration", closeDuration);
    // Written as a negated >= so that NaN fails as well as a negative number.
    if (!(openDuration >= 0.0f) || !(closeDuration >= 0.0f))
        ar.Fail("openDuration", "the menu's durations must be 0 or more seconds");
}

bool PauseMenu::OffersQuit() {
    return !engine::Application::isMobilePlatform() &&
           engine::Application::platform() != engine::RuntimePlatform::WebGLPlayer;
}

void PauseMenu::Awake() {
    // A second menu leaves before adding a step, so step_ stays 0 and open_ false, and its
    // OnDestroy does not touch the runtime's pause.
    if (!LiveInstance<PauseMenu>::Claim(*this)) {
        engine::Object::Destroy(gameObject());
        return;
    }
    if (!menu) throw engine::ContentError(*this, "PauseMenu on '" + GetName() + "' has no menu");
    SoundSettings::Apply(0.0f);
    // The count so far is the baseline; only a later focus loss opens the menu.
    focusLosses_ = engine::Application::focusLosses();
    // Place works from these fixed positions, so calling it every frame does not add up offsets.
    if (card) cardRest_ = card->anchoredPosition;
    if (curtainLeft) leftRest_ = curtainLeft->anchoredPosition;
    if (curtainRight) rightRest_ = curtainRight->anchoredPosition;
    if (quitButton && !OffersQuit()) {
        quitButton->SetActive(false);
        if (card) card->sizeDelta.y -= quitRowHeight;
    }
    menu->SetActive(false);
    Refresh();
    // An input step, after the interface's: it runs in paused frames too, where no Update does.
    step_ = runtime().AddFrameStep(engine::FramePhase::Input, [this](float dt) { Frame(dt); });
}

void PauseMenu::OnDestroy() {
    // The step's callback holds this object, so it has to be removed before the object goes.
    if (step_) runtime().RemoveFrameStep(step_);
    step_ = 0;
    // A menu destroyed while open would otherwise leave the runtime paused with nothing to resume
    // it.
    if (open_) runtime().SetPaused(false);
}

void PauseMenu::Pause() {
    if (open_) return;
    open_ = true;
    runtime().SetPaused(true);
    menu->SetActive(true);
    if (menuGroup) menuGroup->blocksRaycasts = true;
    Refresh();
    // shown_ can be above 0 when the menu reopens while still closing; the motion then goes on
    // from there instead of jumping.
    Place(shown_);
    engine::Log::Write("PauseMenu: paused in frame " + std::to_string(engine::Time::frameCount));
}

void PauseMenu::Resume() {
    if (!open_) return;
    open_ = false;
    runtime().SetPaused(false);
    // The world takes touches again at once, while the card is lifted away.
    if (menuGroup) menuGroup->blocksRaycasts = false;
    engine::Log::Write("PauseMenu: resumed in frame " + std::to_string(engine::Time::frameCount));
}

void PauseMenu::RestartScene() {
    LevelManager* level = LevelManager::Instance();
    // Tested before Resume, so a press with nothing to replay leaves the menu as it is.
    if (!level || !level->CanRestartScenario()) return;
    Resume();
    level->RestartScenario();
}

void PauseMenu::ToggleSound() {
    SoundSettings::SetSoundOn(!SoundSettings::SoundOn());
    Refresh();
}

void PauseMenu::QuitGame() {
    // Tested here as well as in Awake, so a call from any other binding does nothing where Quit is
    // not offered.
    if (OffersQuit()) engine::Application::Quit(0);
}

// Runs from Awake, Pause and ToggleSound, not every frame. The restart button shows the state at
// the last of those calls, which is why RestartScene checks again.
void PauseMenu::Refresh() {
    const bool on = SoundSettings::SoundOn();
    if (soundLabel) soundLabel->SetText(on ? soundOnText : soundOffText);
    if (soundOnIcon) soundOnIcon->SetActive(on);
    if (soundOffIcon) soundOffIcon->SetActive(!on);
    if (restartButton) {
        const LevelManager* level = LevelManager::Instance();
        restartButton->interactable = level && level->CanRestartScenario();
    }
}

void PauseMenu::Frame(float dt) {
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape) ||
        engine::Input::GetKeyDown(engine::KeyCode::Back)) {
        if (open_)
            Resume();
        else
            Pause();
    }
    // Comes after the keys, so a focus loss in the same frame as a closing Escape leaves the menu
    // open. Several losses since the last frame count as one.
    if (const long losses = engine::Application::focusLosses(); losses != focusLosses_) {
        focusLosses_ = losses;
        Pause();
    }
    const float target = open_ ? 1.0f : 0.0f;
    if (shown_ == target) return;
    const float duration = open_ ? openDuration : closeDuration;
    // The share of the motion covered this frame: 0.03 seconds of a 0.3 second opening is 0.1. A
    // duration of 0 finishes in one step.
    const float step = duration > 0.0f ? dt / duration : 1.0f;
    shown_ = open_ ? std::min(1.0f, shown_ + step) : std::max(0.0f, shown_ - step);
    Place(shown_);
    // Hidden only once fully out; doing this in Resume would cut off the closing motion.
    if (!open_ && shown_ == 0.0f) menu->SetActive(false);
}

namespace {
// Out with a little overshoot, as a card dropped on strings bounces once.
float EaseOutBack(float t) {
    // Gives 0 at t = 0 and 1 at t = 1, passing 1 in between: at t = 0.6, u is -0.4 and the result
    // is 1 - 0.16 + 0.24 = 1.08.
    const float c = 1.5f, u = t - 1.0f;
    return 1.0f + (c + 1.0f) * u * u * u + c * u * u;
}
float EaseOutQuad(float t) {
    return 1.0f - (1.0f - t) * (1.0f - t);
}
} // namespace

void PauseMenu::Place(float shown) {
    if (menuGroup) menuGroup->alpha = EaseOutQuad(shown);
    // The card starts 900 above its rest position; at shown = 0.6 the ease gives 1.08, so it hangs
    // 72 below before settling.
    if (card) card->anchoredPosition = cardRest_ + glm::vec2(0.0f, 900.0f * (1.0f - EaseOutBack(shown)));
    // At 0 each curtain is a full sizeDelta.x outward, at 1 at rest. Halfway, drawn is 0.75,
    // leaving a quarter to go.
    const float drawn = EaseOutQuad(shown);
    if (curtainLeft)
        curtainLeft->anchoredPosition =
            leftRest_ - glm::vec2((1.0f - drawn) * curtainLeft->sizeDelta.x, 0.0f);
    if (curtainRight)
        curtainRight->anchoredPosition =
            rightRest_ + glm::vec2((1.0f - drawn) * curtainRight->sizeDelta.x, 0.0f);
}
