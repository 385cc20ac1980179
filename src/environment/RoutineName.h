#pragma once
// Names of the player's daily routines; kept for content, read by no code.
#include <cstdint>

enum class RoutineName : std::int32_t {
    Undefined = 0,
    WakingUp = 1,
    BedMaking = 2,
    Journalling = 3,
    Yoga = 4,
    Meditation = 5,
    BreakfastMaking = 6,
    Recap = 7,
};
