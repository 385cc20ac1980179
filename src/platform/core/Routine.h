#pragma once
// Routines: C++20 coroutines that the runtime resumes once per frame, in the routine phase (after
// Update, see docs/runtime.md). A routine belongs to the component that started it and stops, with its
// frame destroyed, when that component is destroyed or its object deactivated, or when stopped by handle.
//
//   Routine Fade() {
//       co_await WaitSeconds(0.5f);            // resumes once 0.5 s of frame time have passed
//       co_await WaitUntil([&] { return done; }); // tested now, then once per frame
//       co_await NextFrame();
//       co_await StartRoutine(Other());        // waits for a nested routine
//   }
//
// StartRoutine runs the routine at once, inside the caller, up to its first wait.
#include "platform/core/Coroutine.h"
#include <exception>
#include <memory>
#include <type_traits>
#include <utility>

#include "platform/core/Object.h"

namespace engine {

class Component;

// Shared by the scheduler, the coroutine and every handle; outlives the coroutine frame.
struct RoutineControl {
    enum class Wait { None, Frame, Seconds, Until, Child };
    std::coroutine_handle<> frame;
    Component* owner = nullptr;
    std::shared_ptr<LifeToken> ownerToken;
    Wait wait = Wait::None;
    long resumeFrame = 0;
    double resumeTime = 0.0;
    bool (*pred)(void*) = nullptr;
    void* predCtx = nullptr;
    std::shared_ptr<RoutineControl> child; // routine being awaited
    std::weak_ptr<RoutineControl> parent;  // routine awaiting this one
    bool done = false;                     // finished or stopped
    bool running = false;                  // inside resume right now
    bool stopRequested = false;
    std::exception_ptr error;
};

class Routine {
public:
    struct promise_type {
        std::shared_ptr<RoutineControl> control = std::make_shared<RoutineControl>();
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            // Plain suspension, back to whoever resumed the routine: a handed-over handle would need
            // tail calls, which WebAssembly builds may not have.
            void await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { control->error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ~Routine() {
        if (h_) h_.destroy(); // never started
    }
    Handle Release() { return std::exchange(h_, {}); }
    explicit operator bool() const { return static_cast<bool>(h_); }

private:
    Handle h_;
};

// A handle to a started routine. Tests false once the routine has finished or been stopped.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineControl> c) : c_(std::move(c)) {}
    bool IsRunning() const { return c_ && !c_->done; }
    explicit operator bool() const { return IsRunning(); }
    const std::shared_ptr<RoutineControl>& control() const { return c_; }
    void Reset() { c_.reset(); }

    // co_await handle: wait until that routine has finished (or was stopped).
    bool await_ready() const noexcept { return !IsRunning(); }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept;
    void await_resume() const noexcept {}

private:
    std::shared_ptr<RoutineControl> c_;
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept;
    void await_resume() const noexcept {}
};

struct WaitSeconds {
    explicit WaitSeconds(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept;
    void await_resume() const noexcept {}
};

// Waits until pred() is true: tested when awaited (no frame passes if it already holds), then once per
// frame in the routine phase.
//
// The predicate must be trivially destructible: capture by reference, `this` or pointer, never a Ref,
// smart pointer, string or function by value. GCC 12 destroys the temporaries of a co_await operand
// more than once (the predicate among them), which corrupts a captured reference count; the same holds
// for arguments of a call inside the operand, so build a tween whose callback owns something in a
// statement of its own and co_await the handle.
template <class F> struct WaitUntil {
    static_assert(std::is_trivially_destructible_v<F>,
                  "WaitUntil: capture by reference or pointer; a predicate that owns something is destroyed "
                  "more than once inside co_await by GCC 12");
    explicit WaitUntil(F f) : pred(std::move(f)) {}
    F pred;
    bool await_ready() { return static_cast<bool>(pred()); }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) noexcept {
        auto& c = *h.promise().control;
        c.wait = RoutineControl::Wait::Until;
        c.pred = [](void* p) -> bool { return static_cast<bool>((*static_cast<F*>(p))()); };
        c.predCtx = &pred;
    }
    void await_resume() const noexcept {}
};
template <class F> WaitUntil(F) -> WaitUntil<F>;

template <class F> auto WaitWhile(F f) {
    return WaitUntil([f = std::move(f)]() mutable { return !f(); });
}

} // namespace engine
