/*
 * Makes PauseMenu known by name, with the methods scene data can bind. The strings must match
 * those used in scene files.
 */
#include "controls/ControlsTypes.h"

#include "controls/PauseMenu.h"
#include "platform/core/Registry.h"

void RegisterControlsTypes() {
    engine::Registry::Instance()
        .Add<PauseMenu>("PauseMenu")
        .Method("Pause", &PauseMenu::Pause)
        .Method("Resume", &PauseMenu::Resume)
        .Method("RestartScene", &PauseMenu::RestartScene)
        .Method("ToggleSound", &PauseMenu::ToggleSound)
        .Method("QuitGame", &PauseMenu::QuitGame);
}
