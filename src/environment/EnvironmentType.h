#pragma once
// The kind of place a scenario step is set in; written in scene data, read by no code.
#include <cstdint>

enum class EnvironmentType : std::int32_t {
    Undefined = 0,
    BedRoom = 1,
    JournalTable = 2,
    YogaRoom = 3,
    Kitchen = 4,
    Recap = 5,
    Meditation = 6,
};
