#pragma once
// LevelData: one scenario entry of a level - where it plays, which script runs it, whether it talks.
#include <memory>
#include <string>

#include "platform/serialize/Archive.h"
#include "platform/serialize/Prefab.h"

class LevelData {
public:
    const std::string& SceneName() const { return sceneName; }
    const std::shared_ptr<const engine::Prefab>& LevelTemplate() const { return levelTemplate; }
    bool HasDialogue() const { return hasDialogue; }

    void Serialize(engine::Archive& ar) {
        ar.Field("sceneName", sceneName);
        ar.Field("levelTemplate", levelTemplate);
        ar.Field("hasDialogue", hasDialogue);
    }

    std::string sceneName;
    std::shared_ptr<const engine::Prefab> levelTemplate;
    bool hasDialogue = false;
};
