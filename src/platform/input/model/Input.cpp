#include "platform/input/model/Input.h"

#include <algorithm>

#include "platform/core/ContentError.h"
#include "platform/core/Runtime.h"

namespace engine {
namespace {

struct Button {
    bool held = false, down = false, up = false;
};

} // namespace

// One runtime's input: the state of this frame, the events queued for the next, the sources.
struct InputState {
    Button buttons[3];
    glm::vec3 mouse{0.0f};
    std::vector<Touch> touches;
    int primaryFinger = -1; // the finger that drives mouse button 0, or -1
    std::vector<PointerEvent> queue;
    bool keysDown[kKeyCodeCount] = {};
    std::vector<KeyCode> keyQueue;
    std::vector<std::shared_ptr<InputSource>> sources;
};

namespace {
using State = InputState;

// What game code reads: the current runtime's input, or nothing pressed without one.
const State& S() {
    static const State none;
    const State* s = Runtime::FindInCurrent<State>();
    return s ? *s : none;
}

// Where sources and events go: the current runtime's input.
State& Writable() {
    State* s = Runtime::FindInCurrent<State>();
    if (!s) throw UsageError("Input: no input in the current runtime; Input::Install(runtime) first");
    return *s;
}

void Begin(State& s, double time, long frame);

void ApplyMouse(State& s, const PointerEvent& e, int button) {
    if (button < 0 || button > 2) return;
    s.mouse = glm::vec3(e.x, e.y, 0.0f);
    Button& b = s.buttons[button];
    if (e.kind == PointerEvent::Kind::Down && !b.held) {
        b.held = true;
        b.down = true;
    } else if (e.kind == PointerEvent::Kind::Up && b.held) {
        b.held = false;
        b.up = true;
    }
}

} // namespace

bool Input::GetMouseButtonDown(int button) {
    return button >= 0 && button < 3 && S().buttons[button].down;
}
bool Input::GetMouseButton(int button) {
    return button >= 0 && button < 3 && S().buttons[button].held;
}
bool Input::GetMouseButtonUp(int button) {
    return button >= 0 && button < 3 && S().buttons[button].up;
}
glm::vec3 Input::mousePosition() {
    return S().mouse;
}
int Input::touchCount() {
    return static_cast<int>(S().touches.size());
}
const std::vector<Touch>& Input::touches() {
    return S().touches;
}

Touch Input::GetTouch(int index) {
    if (index < 0 || index >= touchCount())
        throw UsageError("GetTouch(" + std::to_string(index) + ") with " + std::to_string(touchCount()) +
                         " touches");
    return S().touches[static_cast<size_t>(index)];
}

bool Input::GetKeyDown(KeyCode key) {
    const int k = static_cast<int>(key);
    return k >= 0 && k < kKeyCodeCount && S().keysDown[k];
}

void Input::Push(const PointerEvent& e) {
    Writable().queue.push_back(e);
}
void Input::PushKey(KeyCode key) {
    Writable().keyQueue.push_back(key);
}
void Input::AddSource(std::shared_ptr<InputSource> source) {
    Writable().sources.push_back(std::move(source));
}
void Input::ClearSources() {
    if (State* s = Runtime::FindInCurrent<State>()) s->sources.clear();
}

void Input::BeginFrame(double time, long frame) {
    Begin(Writable(), time, frame);
}

namespace {
void Begin(State& s, double time, long frame) {
    for (auto& src : s.sources)
        src->Poll(time, frame);
    for (auto& b : s.buttons)
        b.down = b.up = false;
    for (bool& k : s.keysDown)
        k = false;
    for (KeyCode k : s.keyQueue)
        if (static_cast<int>(k) >= 0 && static_cast<int>(k) < kKeyCodeCount)
            s.keysDown[static_cast<int>(k)] = true;
    s.keyQueue.clear();
    // Touches that ended last frame are gone; the rest are stationary until an event says otherwise.
    s.touches.erase(std::remove_if(s.touches.begin(), s.touches.end(),
                                   [](const Touch& t) {
                                       return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
                                   }),
                    s.touches.end());
    for (auto& t : s.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = glm::vec2(0.0f);
    }
    for (const PointerEvent& e : s.queue) {
        if (!e.touch) {
            ApplyMouse(s, e, e.pointer);
            continue;
        }
        auto it = std::find_if(s.touches.begin(), s.touches.end(),
                               [&](const Touch& t) { return t.fingerId == e.pointer; });
        glm::vec2 p(e.x, e.y);
        if (e.kind == PointerEvent::Kind::Down) {
            if (it == s.touches.end()) {
                s.touches.push_back(Touch{e.pointer, p, glm::vec2(0.0f), TouchPhase::Began});
                it = s.touches.end() - 1;
            } else if (it->phase == TouchPhase::Ended || it->phase == TouchPhase::Canceled) {
                *it = Touch{e.pointer, p, glm::vec2(0.0f),
                            TouchPhase::Began}; // lifted and pressed in one frame
            }
        } else if (it != s.touches.end()) {
            it->deltaPosition += p - it->position;
            it->position = p;
            if (e.kind == PointerEvent::Kind::Up)
                it->phase = TouchPhase::Ended;
            else if (it->phase != TouchPhase::Began)
                it->phase = TouchPhase::Moved;
        } else {
            continue; // a finger we never saw go down
        }
        // The primary finger drives mouse button 0 and is the first touch. A press while no finger is
        // primary takes the role (so lifting the drawing finger and pressing again draws, even with another
        // finger resting); a finger that rests meanwhile never takes it over.
        if (e.kind == PointerEvent::Kind::Down && s.primaryFinger < 0) {
            s.primaryFinger = e.pointer;
            std::rotate(s.touches.begin(), it, it + 1);
        }
        if (e.pointer == s.primaryFinger) {
            ApplyMouse(s, e, 0);
            if (e.kind == PointerEvent::Kind::Up) s.primaryFinger = -1;
        }
    }
    s.queue.clear();
}
} // namespace

void Input::Install(Runtime& rt) {
    if (rt.Find<State>()) return;
    State& s = rt.Install(std::make_unique<State>());
    rt.AddFrameStep(FramePhase::Input, [&rt, &s](float) { Begin(s, rt.timeAsDouble(), rt.frameCount()); });
}

void Input::Reset() {
    if (State* s = Runtime::FindInCurrent<State>()) *s = State{};
}

} // namespace engine
