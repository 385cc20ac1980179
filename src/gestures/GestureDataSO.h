#pragma once
// GestureDataSO: a gesture set - the entries of one drawing phase, in the order the choice labels show
// them, and an optional draw area of its own. Read from content/<path>.json, e.g.
//   Resources::Load<GestureDataSO>("GestureSet/Test")
#include <vector>

#include "gestures/GestureData.h"
#include "platform/core/Resources.h"
#include "platform/serialize/Archive.h"

class GestureDataSO : public engine::ScriptableObject {
public:
    const std::vector<GestureData>& GesturesData() const { return gestureDatas; }
    bool UseCustomDrawArea() const { return useCustomDrawArea; }
    const engine::Rect& CustomRectSize() const { return customRectSize; }

    void Serialize(engine::Archive& ar) override;

    std::vector<GestureData> gestureDatas;
    bool useCustomDrawArea = false;
    // x, y: the draw-area element's anchored position; width, height: its size (canvas units).
    engine::Rect customRectSize;
};
