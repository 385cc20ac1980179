#pragma once
// The shape of a tween over its normalised time. Every ease maps 0 to 0 and 1 to 1 and stays
// within [0, 1] in between, so interpolated values never leave the segment from start to end.
namespace engine {

enum class Ease {
    Linear,
    InQuad,
    OutQuad, // the default of every tween
    InOutQuad,
    InSine,
    OutSine,
    InOutSine,
    InCubic,
    OutCubic,
    InOutCubic,
};

} // namespace engine
