#include "gestures/GestureDataSO.h"

void GestureDataSO::Serialize(engine::Archive& ar) {
    // A missing name or template would only surface later, as a drawing that can never be accepted or
    // a set that cannot load; refuse it here, where the file and entry are known.
    if (ar.Has("gestureDatas") && ar.node()["gestureDatas"].IsArray()) {
        const engine::ContentValue list = ar.node()["gestureDatas"];
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string entry = "gestureDatas[" + std::to_string(i) + "]";
            if (!list[i].IsObject()) continue; // the reader names the wrong type
            if (!list[i].Has("gestureName"))
                ar.Fail(entry + ".gestureName", "missing: every entry names its symbol class");
            if (!list[i].Has("gestureTextAsset"))
                ar.Fail(entry + ".gestureTextAsset", "missing: every entry needs its template file");
        }
    }
    ar.Field("gestureDatas", gestureDatas);
    ar.Field("useCustomDrawArea", useCustomDrawArea);
    ar.Field("customRectSize", customRectSize);
    for (size_t i = 0; i < gestureDatas.size(); ++i) {
        const std::string entry = "gestureDatas[" + std::to_string(i) + "]";
        if (!gestureDatas[i].gestureTextAsset)
            ar.Fail(entry + ".gestureTextAsset", "must name a template file, not null");
        const float s = gestureDatas[i].minPassingScore;
        if (!(s >= 0.0f && s <= 1.0f)) ar.Fail(entry + ".minPassingScore", "must be a number from 0 to 1");
    }
}
