#pragma once
// A handle to a tween in a TweenManager's pool: the slot's index and the generation of the tween
// that occupied it when the handle was made. Handles are small values; copy them freely. Once
// the tween has ended (completed or killed) its handle tests inactive, and a handle whose slot
// has since been reused refers to nothing: every call on it is a safe no-op.
//
// Handles must not outlive their manager (the runtime's manager lives for the whole run).
#include <cstdint>
#include <functional>

#include "platform/tween/Ease.h"
#include "platform/tween/LoopType.h"

namespace engine {

class TweenManager;

class Tween {
public:
    Tween() = default;

    // Settings; each returns the handle so calls chain. On an inactive handle they do nothing.
    Tween& SetEase(Ease ease);
    // count legs in all; -1 (or any negative count) loops endlessly; 0 counts as 1.
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    // Seconds to wait before the first leg; only meaningful before the tween has begun to play.
    Tween& SetDelay(float seconds);
    // Called once, after the final value has been written.
    Tween& OnComplete(std::function<void()> callback);
    // Called after every update that wrote a value.
    Tween& OnUpdate(std::function<void()> callback);
    // The object the tween animates, for TweenManager::KillTarget, and an optional liveness test:
    // while it returns false the tween is dropped silently before touching its target.
    Tween& SetTarget(const void* target, std::function<bool()> isAlive = {});

    // Stops the tween. complete == false: no callback, the value stays wherever it is.
    // complete == true: the final value is written and OnComplete runs (once).
    void Kill(bool complete = false);

    bool IsActive() const;
    // True once this tween has played to its end or was killed with complete == true. It stays
    // true until the slot has been reused and a later tween in it has completed too; code that
    // waits for a tween should test IsActive() instead.
    bool IsComplete() const;
    // Seconds played since the first leg began (delay excluded), over all legs.
    float Elapsed() const;

    friend bool operator==(const Tween&, const Tween&) = default;

private:
    friend class TweenManager;
    Tween(TweenManager* manager, std::uint32_t index, std::uint32_t generation)
        : manager_(manager), index_(index), generation_(generation) {}

    TweenManager* manager_ = nullptr;
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;
};

} // namespace engine
