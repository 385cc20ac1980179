#pragma once
// Where reaction emojis would burst; kept for content, read by no code.
#include <cstdint>

enum class ReactionEmojisPosition : std::int32_t {
    Undefined = 0,
    Left = 1,
    Mid = 2,
    Right = 3,
    All = 4,
};
