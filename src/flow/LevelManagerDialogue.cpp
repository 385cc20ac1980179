#include "flow/LevelManager.h"

#include "platform/core/ContentError.h"

// The dialogue subsystem takes the level's dialogues here once it is part of the game.
void LevelManager::HandOverDialogue() {
    throw engine::ContentError(currentLevelData->name + ": levelScenarios[" + std::to_string(currentScenarioIndex) +
                               "].hasDialogue is set, but this build has no dialogue manager");
}
