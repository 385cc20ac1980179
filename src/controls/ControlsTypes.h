#pragma once
// Registers the player's controls (the pause menu) for scene files.
void RegisterControlsTypes();
