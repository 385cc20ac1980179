#pragma once
// GestureData: one entry of a gesture set - a symbol class, its template file, the lowest score that
// still counts as that symbol, and the choice the symbol stands for.
#include <memory>
#include <string>

#include "platform/core/Resources.h"
#include "platform/serialize/Archive.h"

class GestureData {
public:
    const std::string& GestureName() const { return gestureName; }
    const std::shared_ptr<const engine::TextAsset>& GestureTextAsset() const { return gestureTextAsset; }
    float MinPassingScore() const { return minPassingScore; }
    int Index() const { return index; }

    // GestureDataSO checks the entries it reads (names, templates, score range).
    void Serialize(engine::Archive& ar);

    std::string gestureName;
    std::shared_ptr<const engine::TextAsset> gestureTextAsset;
    float minPassingScore = 0.9f;
    int index = 0;
};
