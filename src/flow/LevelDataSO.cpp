#include "flow/LevelDataSO.h"

void LevelDataSO::Serialize(engine::Archive& ar) {
    ar.Field("dialogueData", dialogueData);
    ar.Field("levelScenarios", levelScenarios);
    // A scenario needs a scene to play in; an empty name would silently skip loading.
    for (size_t i = 0; i < levelScenarios.size(); ++i)
        if (levelScenarios[i].sceneName.empty())
            ar.Fail("levelScenarios[" + std::to_string(i) + "].sceneName", "missing scene name");
}
