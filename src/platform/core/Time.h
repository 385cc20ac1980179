#pragma once
// Frame timing as game code reads it: the current runtime's clock. The frame function writes it once per
// frame; game code only reads it (except fixedDeltaTime, and targetFrameRate and vSyncCount, which the game
// sets and the host honours).
#include "platform/core/CurrentField.h"

namespace engine {

// One runtime's clock; a new runtime starts with these values.
struct Clock {
    float deltaTime = 1.0f / 60.0f;      // seconds of game time the current frame advances (0 paused)
    float fixedDeltaTime = 1.0f / 50.0f; // seconds per physics step
    float time = 0.0f; // seconds of game time since the runtime started (stops while paused)
    float unscaledDeltaTime = 1.0f / 60.0f; // seconds of the current frame, paused or not
    float unscaledTime = 0.0f;              // seconds since the runtime started, pauses included
    long frameCount = 0;                    // frames begun since the runtime started
    int targetFrameRate = -1;               // -1: as fast as the host likes
    int vSyncCount = 1;                     // 0: vertical sync off
};

struct Time {
    static constexpr CurrentField<Clock, float, &Clock::deltaTime> deltaTime{};
    static constexpr CurrentField<Clock, float, &Clock::fixedDeltaTime> fixedDeltaTime{};
    static constexpr CurrentField<Clock, float, &Clock::time> time{};
    static constexpr CurrentField<Clock, float, &Clock::unscaledDeltaTime> unscaledDeltaTime{};
    static constexpr CurrentField<Clock, float, &Clock::unscaledTime> unscaledTime{};
    static constexpr CurrentField<Clock, long, &Clock::frameCount> frameCount{};
    static constexpr CurrentField<Clock, int, &Clock::targetFrameRate> targetFrameRate{};
    static constexpr CurrentField<Clock, int, &Clock::vSyncCount> vSyncCount{};
};

} // namespace engine
