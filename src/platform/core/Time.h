#pragma once
// Frame timing as game code reads it. The frame function writes these once per frame; game code
// only reads them (except targetFrameRate and vSyncCount, which the game sets and the host honours).
namespace engine {

struct Time {
    static inline float deltaTime = 1.0f / 60.0f;      // seconds of the current frame
    static inline float fixedDeltaTime = 1.0f / 50.0f; // seconds per physics step
    static inline float time = 0.0f;                   // seconds since the runtime started
    static inline long frameCount = 0;                 // frames begun since the runtime started
    static inline int targetFrameRate = -1;            // -1: as fast as the host likes
    static inline int vSyncCount = 1;                  // 0: vertical sync off

    // Back to the values of a fresh runtime; the runtime calls this when it is created.
    static void Reset() {
        deltaTime = 1.0f / 60.0f;
        fixedDeltaTime = 1.0f / 50.0f;
        time = 0.0f;
        frameCount = 0;
        targetFrameRate = -1;
        vSyncCount = 1;
    }
};

} // namespace engine
