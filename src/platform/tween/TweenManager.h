#pragma once
// The tween engine: owns every tween in a pool and advances them once per frame.
//
// [SECTION] Frame rule
//  - The runtime calls Update(dt) once per frame. A tween first advances on the first Update
//    that begins after it was created, and that update already counts: its elapsed time becomes
//    dt (or what is left of dt after its delay). Tweens created during an Update (from callbacks)
//    therefore first move on the next Update.
//  - A leg ends on the update where its elapsed time reaches the duration. Elapsed time is kept
//    in double precision and compared with a tolerance of kTimeTolerance (10 microseconds), so
//    that 30 updates of 1/60 s end a 0.5 s tween on the 30th update, whatever the rounding of
//    1/60 in float. Time beyond the end of a leg carries into the next one.
//  - Duration 0 ends a leg on its first update, writing the end value. A tween advances at most
//    one zero-length leg per update, so an endless loop of zero-length legs cannot stall a frame.
//  - On each update a tween: checks its liveness test (a failing test drops it silently, before
//    anything touches the target), spends its delay, reads its start value through the getter
//    when its first leg begins (unless it was given an explicit start), writes the value through
//    the setter, calls OnUpdate, and on its final leg's end calls OnComplete. Tweens are visited
//    in slot order.
//
// [SECTION] Callbacks
//  Callbacks may create, kill or complete any tween, themselves included, while the manager
//  updates. A tween killed during an update is not visited again (if it has not been visited yet
//  it does not move in that update); a tween killed from its own setter or OnUpdate gets no
//  further callbacks. A tween's callbacks are destroyed only after the update that ended it, never
//  while one of them runs.
//
// [SECTION] Memory
//  Slots live in fixed pages, so the pool can grow while callbacks run without moving a slot.
//  Ended slots are reused oldest first. Update allocates nothing; creating a tween allocates
//  only when the pool has to grow or a callback is too large for std::function's inline storage.
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/tween/Tween.h"

namespace engine {

template <class T>
concept TweenValue = std::is_same_v<T, float> || std::is_same_v<T, glm::vec2> ||
    std::is_same_v<T, glm::vec3> || std::is_same_v<T, glm::vec4> || std::is_same_v<T, glm::quat>;

class TweenManager {
public:
    static constexpr double kTimeTolerance = 1e-5;

    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The current runtime's manager (InstallTweens), updated each frame. Current() throws UsageError when
    // none is installed, so a tween started without a runtime fails loudly instead of never moving.
    static TweenManager& Current();
    static bool HasCurrent();

    // Tween from the value the getter reads when the first leg begins to end, over duration
    // seconds. T is taken from end: float, glm::vec2, glm::vec3, glm::vec4 (colours) or glm::quat
    // (spherical interpolation along the shorter arc, unit length).
    template <TweenValue T>
    Tween To(std::type_identity_t<std::function<T()>> getter,
             std::type_identity_t<std::function<void(T)>> setter, T end, float duration) {
        return Create(Getter(std::move(getter)), Setter(std::move(setter)), glm::vec4(0.0f), Pack(end), false,
                      duration);
    }
    // Tween from an explicit start; the getter is not needed.
    template <TweenValue T>
    Tween FromTo(std::type_identity_t<std::function<void(T)>> setter, T start, T end, float duration) {
        return Create(Getter(std::function<T()>{}), Setter(std::move(setter)), Pack(start), Pack(end), true,
                      duration);
    }
    // A punch of a 3-vector: a decaying oscillation around the value at the start of the punch
    // that ends exactly on it (curve in PunchCurve.h). vibrato: swings per second; elasticity in
    // [0, 1]: how far swings go back past the start. Punches default to the Linear ease.
    Tween Punch(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter, glm::vec3 strength,
                float duration, int vibrato = 10, float elasticity = 1.0f);

    // Advances every tween by dt seconds (negative or not-a-number counts as 0).
    void Update(float dt);

    // Kills every active tween whose target is target; returns how many.
    int KillTarget(const void* target, bool complete = false);
    void KillAll(bool complete = false);

    int ActiveCount() const { return activeCount_; }
    // Grows the pool to at least count slots ahead of time.
    void Reserve(int count);
    int Capacity() const { return static_cast<int>(slotCount_); }

private:
    friend class Tween;

    enum class Kind : std::uint8_t { Float, Vec2, Vec3, Vec4, Quat };
    enum class State : std::uint8_t { Free, Active, Ended };
    using Getter =
        std::variant<std::function<float()>, std::function<glm::vec2()>, std::function<glm::vec3()>,
                     std::function<glm::vec4()>, std::function<glm::quat()>>;
    using Setter = std::variant<std::function<void(float)>, std::function<void(glm::vec2)>,
                                std::function<void(glm::vec3)>, std::function<void(glm::vec4)>,
                                std::function<void(glm::quat)>>;

    struct Slot {
        std::uint32_t generation = 0;          // of the current (or last) occupant; 0 = never used
        std::uint32_t completedGeneration = 0; // the last occupant that completed
        State state = State::Free;
        Kind kind = Kind::Float;
        Ease ease = Ease::OutQuad;
        LoopType loopType = LoopType::Restart;
        bool hasStart = false; // start given explicitly or already read
        bool started = false;  // the first leg has begun
        bool punch = false;
        int loops = 1; // legs in all; -1 endless
        std::int64_t leg = 0;
        int halfSwings = 1;
        float elasticity = 1.0f;
        double duration = 0.0;
        double delayLeft = 0.0;
        double legElapsed = 0.0;
        double totalElapsed = 0.0;
        std::uint64_t bornSerial = 0;
        glm::vec4 start{0.0f};
        glm::vec4 end{0.0f}; // a punch keeps its strength here
        const void* target = nullptr;
        Getter getter;
        Setter setter;
        std::function<void()> onComplete;
        std::function<void()> onUpdate;
        std::function<bool()> isAlive;
    };
    static constexpr std::uint32_t kPageBits = 8;
    static constexpr std::uint32_t kPageSize = 1u << kPageBits;

    static glm::vec4 Pack(float v) { return {v, 0.0f, 0.0f, 0.0f}; }
    static glm::vec4 Pack(glm::vec2 v) { return {v.x, v.y, 0.0f, 0.0f}; }
    static glm::vec4 Pack(glm::vec3 v) { return {v.x, v.y, v.z, 0.0f}; }
    static glm::vec4 Pack(glm::vec4 v) { return v; }
    static glm::vec4 Pack(glm::quat v) { return {v.x, v.y, v.z, v.w}; }

    Tween Create(Getter getter, Setter setter, glm::vec4 start, glm::vec4 end, bool hasStart, float duration);
    Slot& At(std::uint32_t index) const { return pages_[index >> kPageBits][index & (kPageSize - 1)]; }
    // The slot a handle refers to, if its occupant is still the handle's tween (in any state).
    Slot* Find(const Tween& handle) const;
    Slot* FindActive(const Tween& handle) const;
    std::uint32_t Acquire();
    void Grow();

    void Advance(std::uint32_t index, double dt);
    bool StillActive(std::uint32_t index, std::uint32_t generation) const;
    bool PassesLivenessTest(std::uint32_t index);
    bool CaptureStart(std::uint32_t index);
    bool Write(std::uint32_t index, glm::vec4 value);
    glm::vec4 ValueAt(const Slot& slot) const;
    glm::vec4 FinalValue(const Slot& slot) const;
    void End(std::uint32_t index, bool completed);
    void KillSlot(std::uint32_t index, bool complete);
    void ReleaseEndedIfIdle();
    void ReleaseEnded();

    // Runs a user callback; while any runs, ended slots keep their callbacks alive.
    template <class F, class... A> auto Call(F& fn, A&&... args) {
        struct Depth {
            int& d;
            explicit Depth(int& depth) : d(depth) { ++d; }
            ~Depth() { --d; }
        } depth(callDepth_);
        return fn(std::forward<A>(args)...);
    }

    std::vector<std::unique_ptr<Slot[]>> pages_;
    std::uint32_t slotCount_ = 0;
    // Free slots as a ring, oldest first, so an ended tween's handle keeps answering as long as possible.
    std::vector<std::uint32_t> freeRing_;
    std::uint32_t freeHead_ = 0;
    std::uint32_t freeCount_ = 0;
    // Ended slots whose callbacks still wait to be destroyed.
    std::vector<std::uint32_t> ended_;
    std::uint64_t updateSerial_ = 0;
    int activeCount_ = 0;
    int callDepth_ = 0;
    bool updating_ = false;
    bool releasing_ = false;
};

} // namespace engine
