#pragma once
// A static field that reads and writes a service of the current runtime (Time::deltaTime is the clock's
// deltaTime, Screen::width the screen's width), so game code keeps writing `Time::deltaTime` while each
// runtime has its own. Without a runtime a field reads as a fresh runtime's and cannot be set.
namespace engine {

// The current runtime's service S, or null without a runtime (defined beside the runtime).
template <class S> S* FindCurrentService();
// The same; throws UsageError without a runtime.
template <class S> S& CurrentService();

template <class S, class T, T S::*Field> class CurrentField {
public:
    operator T() const {
        const S* s = FindCurrentService<S>();
        return s ? s->*Field : S{}.*Field;
    }
    const CurrentField& operator=(T value) const {
        CurrentService<S>().*Field = value;
        return *this;
    }
};

} // namespace engine
