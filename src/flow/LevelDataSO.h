#pragma once
// LevelDataSO: the level asset - its dialogues and its scenarios in playing order.
// Stored at content/LevelData/LevelData_<n>.json.
#include <memory>
#include <vector>

#include "dialogue/DialogueDataSO.h"
#include "flow/LevelData.h"
#include "platform/core/Resources.h"

class LevelDataSO : public engine::ScriptableObject {
public:
    const std::shared_ptr<const DialogueDataSO>& DialogueData() const { return dialogueData; }
    const std::vector<LevelData>& LevelScenarios() const { return levelScenarios; }

    void Serialize(engine::Archive& ar) override;

    std::shared_ptr<const DialogueDataSO> dialogueData;
    std::vector<LevelData> levelScenarios;
};
