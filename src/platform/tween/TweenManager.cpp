/*
 * Runs tweens from a pool of reusable slots: a slot is acquired, advanced once per update, marked
 * ended, and recycled later. Advance consumes the delay, captures the start value if none was
 * given, moves through the legs, writes the value and runs the callbacks. User functions may start
 * or kill tweens, so after such a call the code checks index and generation again before it goes
 * on with the slot. Ending and recycling are separate steps: End only queues a slot, and
 * ReleaseEnded clears its functions once no update or callback can still be using them.
 */
#include "platform/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/core/ContentError.h"
#include "platform/core/Mathf.h"
#include "platform/core/Runtime.h"
#include "platform/tween/Easing.h"
#include "platform/tween/PunchCurve.h"

namespace engine {

namespace {

// Packed quaternions are stored as x, y, z, w, while the glm constructor takes w first, hence the
// reordering.
glm::quat UnpackQuat(glm::vec4 v) {
    return glm::quat(v.w, v.x, v.y, v.z);
}

bool IsEmpty(const auto& variantOfFunctions) {
    return std::visit([](const auto& fn) { return !fn; }, variantOfFunctions);
}

} // namespace

TweenManager::TweenManager() = default;

TweenManager::~TweenManager() = default;

TweenManager& TweenManager::Current() {
    TweenManager* m = Runtime::FindInCurrent<TweenManager>();
    if (!m)
        throw UsageError(
            "No tween manager is installed in the current runtime: InstallTweens(runtime) before "
            "tweens are started.");
    return *m;
}

// Lets callers test for a manager without the UsageError that Current throws when there is none.
bool TweenManager::HasCurrent() {
    return Runtime::FindInCurrent<TweenManager>() != nullptr;
}

// [SECTION] Pool

void TweenManager::Grow() {
    // Each page is its own array, so growing the vector moves only the page pointers. Slot
    // references held across a callback stay valid even if that callback starts enough tweens to
    // grow the pool.
    pages_.push_back(std::make_unique<Slot[]>(kPageSize));
    const std::uint32_t oldCount = slotCount_;
    slotCount_ += kPageSize;

    // Keep the ring's oldest-first order, then append the new slots.
    std::vector<std::uint32_t> ring(slotCount_);
    // The free entries wrap at the old size, so they must be unrolled with oldCount before the
    // ring gets its new length. On the first growth freeCount_ is 0, so the modulo by zero is
    // never reached.
    for (std::uint32_t k = 0; k < freeCount_; ++k)
        ring[k] = freeRing_[(freeHead_ + k) % oldCount];
    for (std::uint32_t j = 0; j < kPageSize; ++j)
        ring[freeCount_ + j] = oldCount + j;
    freeRing_.swap(ring);
    freeHead_ = 0;
    freeCount_ += kPageSize;
    ended_.reserve(slotCount_);
}

void TweenManager::Reserve(int count) {
    while (static_cast<int>(slotCount_) < count)
        Grow();
}

// Takes the slot that has been free longest, since ReleaseEnded appends at the other end. This
// delays reuse, so an old handle can report on its finished tween for as long as possible.
std::uint32_t TweenManager::Acquire() {
    if (freeCount_ == 0) Grow();
    const std::uint32_t index = freeRing_[freeHead_];
    freeHead_ = (freeHead_ + 1) % slotCount_;
    --freeCount_;
    return index;
}

// Also finds ended tweens: the generation changes only when Create reuses the slot. Generation 0
// belongs to default-constructed handles and matches nothing.
TweenManager::Slot* TweenManager::Find(const Tween& handle) const {
    if (handle.manager_ != this || handle.generation_ == 0 || handle.index_ >= slotCount_) return nullptr;
    Slot& slot = At(handle.index_);
    return slot.generation == handle.generation_ ? &slot : nullptr;
}

TweenManager::Slot* TweenManager::FindActive(const Tween& handle) const {
    Slot* slot = Find(handle);
    return slot && slot->state == State::Active ? slot : nullptr;
}

bool TweenManager::StillActive(std::uint32_t index, std::uint32_t generation) const {
    const Slot& slot = At(index);
    return slot.generation == generation && slot.state == State::Active;
}

Tween TweenManager::Create(Getter getter, Setter setter, glm::vec4 start, glm::vec4 end, bool hasStart,
                           float duration) {
    // Checked before Acquire, so a rejected call does not take a slot out of the free ring.
    if (!hasStart && IsEmpty(getter))
        throw UsageError("A tween without an explicit start needs a getter to read its start value.");

    const std::uint32_t index = Acquire();
    Slot& slot = At(index);
    // The new generation is what cuts off handles to the slot's previous tween.
    if (++slot.generation == 0) slot.generation = 1; // 0 stays "no tween"
    slot.state = State::Active;
    // The setter's position in its variant becomes the kind, so the order of Kind must match the
    // order of the setter types. Write relies on the same match when it picks the alternative by
    // number.
    slot.kind = static_cast<Kind>(setter.index());
    slot.ease = Ease::OutQuad;
    slot.loopType = LoopType::Restart;
    slot.hasStart = hasStart;
    slot.started = false;
    slot.punch = false;
    slot.loops = 1;
    slot.leg = 0;
    slot.halfSwings = 1;
    slot.elasticity = 1.0f;
    slot.duration = duration > 0.0f ? duration : 0.0; // negative or not-a-number: at once
    slot.delayLeft = 0.0;
    slot.legElapsed = 0.0;
    slot.totalElapsed = 0.0;
    // Update raises the serial before it walks the slots. A tween created by a callback therefore
    // carries the current serial and is skipped, while one created between updates carries an
    // older one and plays in the next update.
    slot.bornSerial = updateSerial_;
    slot.start = start;
    slot.end = end;
    slot.target = nullptr;
    slot.getter = std::move(getter);
    slot.setter = std::move(setter);
    ++activeCount_;
    return Tween(this, index, slot.generation);
}

Tween TweenManager::Punch(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
                          glm::vec3 strength, float duration, int vibrato, float elasticity) {
    // The end field holds the strength, an offset rather than a target value. The start is left to
    // be read from the getter when the tween begins to play or is completed early.
    Tween tween = Create(Getter(std::move(getter)), Setter(std::move(setter)), glm::vec4(0.0f),
                         Pack(strength), false, duration);
    Slot& slot = At(tween.index_);
    slot.punch = true;
    // Linear passes the normalised time unchanged to the punch curve, which has its own shape. As
    // an example, vibrato 10 over 0.5 seconds gives 5 swings, so 10 half-swings.
    slot.ease = Ease::Linear;
    slot.halfSwings = PunchCurve::HalfSwings(vibrato, duration);
    slot.elasticity = std::clamp(elasticity, 0.0f, 1.0f);
    return tween;
}

// [SECTION] Update

void TweenManager::Update(float dt) {
    if (updating_)
        throw UsageError("TweenManager::Update was called from a tween callback; the runtime updates tweens "
                         "once per frame, so let the callback start or kill tweens instead.");
    const double step = dt > 0.0f ? static_cast<double>(dt) : 0.0; // also catches not-a-number
    ++updateSerial_;
    // A scope guard, so the flag is cleared even when a callback throws; otherwise every later
    // Update would be refused.
    struct Updating {
        bool& flag;
        explicit Updating(bool& f) : flag(f) { flag = true; }
        ~Updating() { flag = false; }
    };
    {
        Updating guard(updating_);
        // Slots added while we walk hold tweens born in this update; they wait for the next one.
        const std::uint32_t count = slotCount_;
        for (std::uint32_t i = 0; i < count; ++i) {
            const Slot& slot = At(i);
            if (slot.state == State::Active && slot.bornSerial < updateSerial_) Advance(i, step);
        }
    }
    ReleaseEndedIfIdle();
}

// Returns true only if the tween may go on. The test itself may kill the tween, in which case it
// must not be ended a second time. A dead target ends the tween as not completed, so OnComplete
// does not run.
bool TweenManager::PassesLivenessTest(std::uint32_t index) {
    Slot& slot = At(index);
    if (!slot.isAlive) return true;
    const std::uint32_t generation = slot.generation;
    const bool alive = Call(slot.isAlive);
    if (!StillActive(index, generation)) return false;
    if (!alive) End(index, false);
    return alive;
}

bool TweenManager::CaptureStart(std::uint32_t index) {
    Slot& slot = At(index);
    const std::uint32_t generation = slot.generation;
    glm::vec4 value(0.0f);
    std::visit([&](auto& fn) { value = Pack(Call(fn)); }, slot.getter);
    // A getter that killed its own tween leaves nothing to start, so the value is dropped and the
    // caller stops.
    if (!StillActive(index, generation)) return false;
    slot.start = value;
    slot.hasStart = true;
    return true;
}

// Returns whether the tween survived its setter, which may have killed it. An empty setter is
// skipped and does not count as a failure.
bool TweenManager::Write(std::uint32_t index, glm::vec4 v) {
    Slot& slot = At(index);
    const std::uint32_t generation = slot.generation;
    switch (slot.kind) {
    case Kind::Float:
        if (auto& fn = std::get<0>(slot.setter)) Call(fn, v.x);
        break;
    case Kind::Vec2:
        if (auto& fn = std::get<1>(slot.setter)) Call(fn, glm::vec2(v.x, v.y));
        break;
    case Kind::Vec3:
        if (auto& fn = std::get<2>(slot.setter)) Call(fn, glm::vec3(v.x, v.y, v.z));
        break;
    case Kind::Vec4:
        if (auto& fn = std::get<3>(slot.setter)) Call(fn, v);
        break;
    case Kind::Quat:
        if (auto& fn = std::get<4>(slot.setter)) Call(fn, UnpackQuat(v));
        break;
    }
    return StillActive(index, generation);
}

glm::vec4 TweenManager::ValueAt(const Slot& slot) const {
    double t = slot.duration > 0.0 ? std::min(1.0, slot.legElapsed / slot.duration) : 1.0;
    // Time is mirrored before easing, so a backward leg retraces the forward curve exactly. On leg
    // 1, 0.5 seconds into a 2 second leg, t goes from 0.25 to 0.75.
    if (slot.loopType == LoopType::Yoyo && (slot.leg & 1) != 0) t = 1.0 - t;
    const float e = Easing::Evaluate(slot.ease, static_cast<float>(t));
    if (slot.punch) return slot.start + slot.end * PunchCurve::Evaluate(e, slot.halfSwings, slot.elasticity);
    if (slot.kind == Kind::Quat) return Pack(Mathf::Slerp(UnpackQuat(slot.start), UnpackQuat(slot.end), e));
    return slot.start + (slot.end - slot.start) * e;
}

glm::vec4 TweenManager::FinalValue(const Slot& slot) const {
    if (slot.punch) return slot.start;
    // A finite yo-yo with an even number of legs ends where it began; everything else (endless
    // loops killed with completion included) ends on the end value.
    const bool backAtStart = slot.loops > 0 && slot.loopType == LoopType::Yoyo && slot.loops % 2 == 0;
    const glm::vec4 value = backAtStart ? slot.start : slot.end;
    if (slot.kind == Kind::Quat) {
        const glm::quat q = UnpackQuat(value);
        // The end rotation is normalised because it is written without passing through Slerp. A
        // zero quaternion is written as it is, which avoids a division by zero.
        const float length = glm::length(q);
        return length > 0.0f ? Pack(q / length) : value;
    }
    return value;
}

void TweenManager::Advance(std::uint32_t index, double dt) {
    Slot& slot = At(index);
    const std::uint32_t generation = slot.generation;
    if (!PassesLivenessTest(index)) return;

    double remaining = dt;
    if (slot.delayLeft > 0.0) {
        if (remaining + kTimeTolerance < slot.delayLeft) {
            slot.delayLeft -= remaining;
            return;
        }
        // Time left over after the delay goes into the first leg: with 0.1 seconds of delay left
        // and a step of 0.25, the leg starts at 0.15. The lower bound covers a step that the
        // tolerance accepted although it was slightly short.
        remaining = std::max(0.0, remaining - slot.delayLeft);
        slot.delayLeft = 0.0;
    }
    if (!slot.started) {
        slot.started = true;
        if (!slot.hasStart && !CaptureStart(index)) return;
    }

    slot.legElapsed += remaining;
    slot.totalElapsed += remaining;
    bool finished = false;
    if (slot.legElapsed + kTimeTolerance >= slot.duration) {
        // Legs completed by this step: zero-length legs one per update, others as many as fit.
        const std::int64_t done =
            slot.duration > 0.0
                ? std::max<std::int64_t>(1, static_cast<std::int64_t>(std::floor(
                                                (slot.legElapsed + kTimeTolerance) / slot.duration)))
                : 1;
        // With legs of 0.5 seconds and 1.2 elapsed, done is 2. A tween on leg 1 of 3 has two legs
        // left and finishes, with its times set to exact totals. One on leg 0 of 4 moves to leg 2
        // with 0.2 seconds already played.
        if (slot.loops > 0 && done >= slot.loops - slot.leg) {
            finished = true;
            slot.leg = slot.loops - 1;
            slot.legElapsed = slot.duration;
            slot.totalElapsed = slot.duration * slot.loops;
        } else {
            slot.legElapsed = slot.duration > 0.0
                                  ? std::max(0.0, slot.legElapsed - static_cast<double>(done) * slot.duration)
                                  : 0.0;
            // Endless loops only need the parity of the leg.
            slot.leg = slot.loops > 0 ? slot.leg + done : (slot.leg + done) & 1;
        }
    }

    if (!Write(index, finished ? FinalValue(slot) : ValueAt(slot))) return;
    if (slot.onUpdate) {
        // Held aside while it runs, so the callback may replace itself safely.
        std::function<void()> callback;
        callback.swap(slot.onUpdate);
        Call(callback);
        if (!StillActive(index, generation)) return;
        // The old callback goes back only if the slot is still empty, so a replacement set during
        // the call is kept.
        if (!slot.onUpdate) slot.onUpdate.swap(callback);
    }
    if (finished) {
        // Ended before OnComplete runs, so the callback already sees an inactive tween, and
        // killing it from there cannot run the callback again.
        End(index, true);
        std::function<void()> callback;
        callback.swap(slot.onComplete);
        if (callback) Call(callback);
    }
}

// [SECTION] Ending and recycling

void TweenManager::End(std::uint32_t index, bool completed) {
    Slot& slot = At(index);
    slot.state = State::Ended;
    if (completed) slot.completedGeneration = slot.generation;
    --activeCount_;
    ended_.push_back(index);
}

void TweenManager::KillSlot(std::uint32_t index, bool complete) {
    Slot& slot = At(index);
    if (slot.state != State::Active) return;
    if (!complete) {
        End(index, false);
        return;
    }
    if (!PassesLivenessTest(index)) return;
    // The start is needed even when jumping to the end, because a punch and a yo-yo with an even
    // number of legs finish on it. This applies to a tween killed during its delay too.
    if (!slot.hasStart && !CaptureStart(index)) return;
    slot.started = true;
    slot.delayLeft = 0.0;
    slot.legElapsed = slot.duration;
    if (slot.loops > 0) {
        slot.leg = slot.loops - 1;
        slot.totalElapsed = slot.duration * slot.loops;
    }
    // Completing by a kill writes the final value and runs OnComplete, but not OnUpdate.
    if (!Write(index, FinalValue(slot))) return;
    End(index, true);
    std::function<void()> callback;
    callback.swap(slot.onComplete);
    if (callback) Call(callback);
}

void TweenManager::ReleaseEndedIfIdle() {
    if (!updating_ && callDepth_ == 0) ReleaseEnded();
}

void TweenManager::ReleaseEnded() {
    if (releasing_) return;
    releasing_ = true;
    // Destroying callbacks may run destructors that start or kill tweens; those land in ended_
    // and are handled by this same loop.
    for (std::size_t k = 0; k < ended_.size(); ++k) {
        // Copied by index, because ended_ may grow and reallocate while the functions below are
        // destroyed.
        const std::uint32_t index = ended_[k];
        Slot& slot = At(index);
        Getter getter;
        Setter setter;
        std::function<void()> onComplete;
        std::function<void()> onUpdate;
        std::function<bool()> isAlive;
        // The functions move into locals that are destroyed at the end of the iteration, after the
        // slot is free and back in the ring. Destructors that start or kill tweens then find the
        // pool in a consistent state.
        getter.swap(slot.getter);
        setter.swap(slot.setter);
        onComplete.swap(slot.onComplete);
        onUpdate.swap(slot.onUpdate);
        isAlive.swap(slot.isAlive);
        slot.target = nullptr;
        slot.state = State::Free;
        // Appends behind the last free entry. In a ring of 4 with the head at 3 and 2 free,
        // positions 3 and 0 are taken and the index goes to 1.
        freeRing_[(freeHead_ + freeCount_) % slotCount_] = index;
        ++freeCount_;
    }
    ended_.clear();
    releasing_ = false;
}

int TweenManager::KillTarget(const void* target, bool complete) {
    // Tweens without a target store null, so a null argument would otherwise match all of them.
    if (!target) return 0;
    int killed = 0;
    // The slot count is read again on each pass, unlike in Update. A tween that a completion
    // callback starts on the same target is killed too if it lands in a slot not yet visited, and
    // survives in an earlier one.
    for (std::uint32_t i = 0; i < slotCount_; ++i) {
        const Slot& slot = At(i);
        if (slot.state == State::Active && slot.target == target) {
            KillSlot(i, complete);
            ++killed;
        }
    }
    ReleaseEndedIfIdle();
    return killed;
}

void TweenManager::KillAll(bool complete) {
    for (std::uint32_t i = 0; i < slotCount_; ++i)
        if (At(i).state == State::Active) KillSlot(i, complete);
    ReleaseEndedIfIdle();
}

} // namespace engine
