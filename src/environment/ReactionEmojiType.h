#pragma once
// The three kinds of reaction emoji effects the dialogue panel carries; read by no code yet.
#include <cstdint>

enum class ReactionEmojiType : std::int32_t {
    Undefined = 0,
    Happy = 1,
    Heart = 2,
    Angry = 3,
};
