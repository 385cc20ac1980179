#pragma once
// Screen: the size of the game's screen in pixels (the window, the offscreen target, or the headless
// stand-in). Portrait 1080 x 1920 unless the host says otherwise.
namespace engine {
struct Screen {
    static inline int width = 1080;
    static inline int height = 1920;
    static void Reset() {
        width = 1080;
        height = 1920;
    }
};
} // namespace engine
