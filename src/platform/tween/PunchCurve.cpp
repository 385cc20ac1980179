#include "platform/tween/PunchCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {

int PunchCurve::HalfSwings(int vibrato, float duration) {
    const float swings = static_cast<float>(std::max(0, vibrato)) * std::max(0.0f, duration);
    // Bounded so that an absurd vibrato cannot turn into an absurd number of wiggles per frame.
    return static_cast<int>(std::clamp(std::lround(2.0f * swings), 1L, 10000L));
}

float PunchCurve::Evaluate(float t, int halfSwings, float elasticity) {
    t = std::clamp(t, 0.0f, 1.0f);
    if (t >= 1.0f) return 0.0f;
    const float pi = 3.14159265358979323846f;
    float w = std::sin(pi * static_cast<float>(std::max(1, halfSwings)) * t);
    if (w < 0.0f) w *= std::clamp(elasticity, 0.0f, 1.0f);
    return (1.0f - t) * w;
}

} // namespace engine
