#pragma once
// Input: touch and mouse as game code reads them, one state per frame. Positions are in pixels with the
// origin at the bottom left of the screen. On a phone the first touch also drives mouse button 0, so
// code written against the mouse works with a finger, and the touches are there for code that asks.
//
// Sources (SDL events, a script of timed pointer events) push raw pointer events; the frame's input
// step turns everything queued since the last frame into this frame's state.
#include <memory>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class Runtime;
struct InputState;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};
    glm::vec2 deltaPosition{0.0f};
    TouchPhase phase = TouchPhase::Began;
};

// The keys the game answers: a keyboard's Escape, and a phone's back gesture or button (the page's
// history going back, Android's back key).
enum class KeyCode { Escape = 0, Back = 1 };
constexpr int kKeyCodeCount = 2;

struct PointerEvent {
    enum class Kind { Down, Move, Up } kind = Kind::Move;
    float x = 0, y = 0; // pixels, origin bottom left
    int pointer = 0;    // finger id, or mouse button for mouse events
    bool touch = false; // a finger rather than the mouse
};

class InputSource {
public:
    virtual ~InputSource() = default;
    // Push the events that happened up to this frame (time in seconds since start, frame number).
    virtual void Poll(double time, long frame) = 0;
};

class Input {
public:
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static glm::vec3 mousePosition();
    static int touchCount();
    static Touch GetTouch(int index); // throws UsageError when out of range
    static const std::vector<Touch>& touches();
    // The key went down in this frame (a key held down repeats nothing).
    static bool GetKeyDown(KeyCode key);

    static void Push(const PointerEvent& e);
    static void PushKey(KeyCode key);
    static void AddSource(std::shared_ptr<InputSource> source);
    static void ClearSources();
    // Applies the queued events; the runtime's input step does this once per frame.
    static void BeginFrame(double time, long frame);
    // Gives a runtime its input state and adds the input step; idempotent per runtime. The facade above acts
    // on the current runtime's input: reads see nothing pressed without one, pushes are a UsageError.
    static void Install(Runtime& rt);
    // Drops the current runtime's input: state, queued events and sources (a tool replaying several scripts
    // in one runtime). A new runtime starts empty anyway.
    static void Reset();
};

} // namespace engine
