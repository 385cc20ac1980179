#pragma once
namespace engine {

// How a looping tween starts its next leg.
enum class LoopType {
    Restart, // every leg runs from start to end; the value jumps back to the start between legs
    Yoyo,    // legs alternate: start to end, then end back to start (the forward leg played backwards)
};

} // namespace engine
