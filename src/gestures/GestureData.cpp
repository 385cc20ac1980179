/*
 * Maps a gesture entry's fields to content keys of the same names.
 */
#include "gestures/GestureData.h"

void GestureData::Serialize(engine::Archive& ar) {
    ar.Field("gestureName", gestureName);
    ar.Field("gestureTextAsset", gestureTextAsset);
    ar.Field("minPassingScore", minPassingScore);
    ar.Field("index", index);
}
