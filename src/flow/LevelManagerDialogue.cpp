#include "dialogue/DialogueManager.h"
#include "flow/LevelManager.h"
#include "platform/core/ContentError.h"

// The scene of a scenario with dialogue must carry the dialogue manager; a scene that lacks it is a
// content error naming the level entry rather than a crash.
void LevelManager::HandOverDialogue() {
    if (!DialogueManager::Instance)
        throw engine::ContentError(currentLevelData->name,
                                   "levelScenarios[" + std::to_string(currentScenarioIndex) +
                                       "] has hasDialogue set, but scene '" + ScenarioData().SceneName() +
                                       "' has no DialogueManager");
    DialogueManager::Instance->InitializeDialog(currentLevelData->DialogueData());
}
