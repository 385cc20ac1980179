#pragma once
// Evaluates eases. t outside [0, 1] is clamped first.
#include "platform/tween/Ease.h"

namespace engine {

struct Easing {
    static float Evaluate(Ease ease, float t);
};

} // namespace engine
