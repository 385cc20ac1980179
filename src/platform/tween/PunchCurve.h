#pragma once
// The shape of a punch: a decaying oscillation around the start value, as a multiple of the
// punch strength over normalised time t in [0, 1].
//
//   offset(t) = (1 - t) * w(t),   w(t) = sin(pi * n * t)         where the sine is >= 0,
//                                 w(t) = elasticity * sin(pi * n * t)  where it is < 0.
//
// n is the number of half-swings: vibrato swings per second over the punch's duration, rounded
// to a whole number of half-swings (at least one) so the sine is back at zero when t reaches 1.
// The first half-swing goes towards +strength; the amplitude falls linearly to zero; elasticity
// (clamped to [0, 1]) scales how far each swing back goes past the start: 0 only bounces
// outwards, 1 swings as far back as out. The curve is 0 at t = 0 and t = 1, and the tween writes
// the exact start value when it ends, so rounding in the sine can never leave it off the start.
namespace engine {

struct PunchCurve {
    static int HalfSwings(int vibrato, float duration);
    static float Evaluate(float t, int halfSwings, float elasticity);
};

} // namespace engine
