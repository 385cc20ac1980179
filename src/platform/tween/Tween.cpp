/*
 * Implements the tween handle on top of the manager's slots. The handle holds no tween state:
 * every call looks the slot up again through the manager, and the setters write to it only if the
 * tween is still active. That lookup keeps a stale handle from changing a later tween in the same
 * slot.
 */
#include "platform/tween/Tween.h"

#include <algorithm>

#include "platform/tween/TweenManager.h"

namespace engine {

Tween& Tween::SetEase(Ease ease) {
    if (manager_)
        if (auto* slot = manager_->FindActive(*this)) slot->ease = ease;
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
    if (manager_)
        if (auto* slot = manager_->FindActive(*this)) {
            slot->loops = count < 0 ? -1 : std::max(1, count);
            slot->loopType = type;
        }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    // Replaces the remaining delay rather than adding to it; negative values and NaN become 0.
    if (manager_)
        if (auto* slot = manager_->FindActive(*this); slot && !slot->started)
            slot->delayLeft = seconds > 0.0f ? seconds : 0.0;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (manager_)
        if (auto* slot = manager_->FindActive(*this)) slot->onComplete = std::move(callback);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (manager_)
        if (auto* slot = manager_->FindActive(*this)) slot->onUpdate = std::move(callback);
    return *this;
}

Tween& Tween::SetTarget(const void* target, std::function<bool()> isAlive) {
    if (manager_)
        if (auto* slot = manager_->FindActive(*this)) {
            slot->target = target;
            slot->isAlive = std::move(isAlive);
        }
    return *this;
}

void Tween::Kill(bool complete) {
    if (!manager_ || !manager_->FindActive(*this)) return;
    manager_->KillSlot(index_, complete);
    manager_->ReleaseEndedIfIdle();
}

bool Tween::IsActive() const {
    return manager_ && manager_->FindActive(*this) != nullptr;
}

// Reads the slot directly, since a completed tween is no longer active. Generation 0 marks a
// default-made handle, and the index is checked before At.
bool Tween::IsComplete() const {
    if (!manager_ || generation_ == 0 || index_ >= manager_->slotCount_) return false;
    return manager_->At(index_).completedGeneration == generation_;
}

float Tween::Elapsed() const {
    if (!manager_) return 0.0f;
    const auto* slot = manager_->Find(*this);
    return slot ? static_cast<float>(slot->totalElapsed) : 0.0f;
}

} // namespace engine
