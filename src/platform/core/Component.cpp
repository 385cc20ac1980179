/*
 * Connects a component to its surroundings: identity and activity come from its GameObject, while
 * routines and delayed calls are handed to the runtime with the component as their owner.
 */
#include "platform/core/Component.h"

#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/core/Runtime.h"

namespace engine {

Component::Component() = default;
Component::~Component() = default;

Transform* Component::transform() const {
    return gameObject_ ? gameObject_->transform() : nullptr;
}

const std::string& Component::GetName() const {
    // Static, so the reference returned for an unattached component stays valid.
    static const std::string none;
    return gameObject_ ? gameObject_->name() : none;
}

const std::string& Component::tag() const {
    // Needs an attached object; unlike GetName() there is no fallback.
    return gameObject_->tag();
}
bool Component::CompareTag(const std::string& t) const {
    return gameObject_->CompareTag(t);
}

bool Component::isActiveAndEnabled() const {
    if (!gameObject_ || !gameObject_->activeInHierarchy()) return false;
    // The cast relies on IsBehaviour() being true only for types derived from Behaviour.
    return !IsBehaviour() || static_cast<const Behaviour*>(this)->enabled();
}

std::string Component::TypeName() const {
    return Registry::Instance().NameOf(*this);
}

Runtime& Component::runtime() const {
    // Before attachment there is no object to ask, so the current runtime stands in.
    return gameObject_ ? gameObject_->runtime() : Runtime::Get();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return runtime().StartRoutine(this, std::move(routine));
}
void Component::StopRoutine(const RoutineHandle& handle) {
    runtime().StopRoutine(handle);
}
void Component::StopAllRoutines() {
    runtime().StopRoutinesOf(this);
}

void Component::Invoke(const std::string& method, float delay) {
    runtime().Invoke(this, method, delay);
}
void Component::CancelInvoke() {
    runtime().CancelInvokes(this);
}
void Component::CancelInvoke(const std::string& method) {
    // The method's address narrows the cancellation to that name; the overload without it covers
    // the whole component.
    runtime().CancelInvokes(this, &method);
}
bool Component::IsInvoking(const std::string& method) const {
    return runtime().IsInvoking(this, method);
}

void Behaviour::SetEnabled(bool e) {
    // Setting the same value again must not notify the runtime twice.
    if (enabled_ == e) return;
    enabled_ = e;
    // The flag is already stored, so code run from this call sees the new state. Without an object
    // or a current runtime, only the flag changes.
    if (gameObject() && Runtime::Current()) runtime().SetBehaviourEnabled(this, e);
}

} // namespace engine
