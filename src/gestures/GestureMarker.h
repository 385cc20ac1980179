#pragma once
// GestureMarker: the drawing marker of a gesture scene; the gesture manager finds it by this type.
#include "gestures/ScreenToWorldPointFollower.h"

class GestureMarker : public ScreenToWorldPointFollower {};
