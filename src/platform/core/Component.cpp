#include "platform/core/Component.h"

#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/core/Runtime.h"

namespace engine {

Component::Component() = default;
Component::~Component() = default;

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

const std::string& Component::GetName() const {
    static const std::string none;
    return gameObject_ ? gameObject_->name() : none;
}

const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::CompareTag(const std::string& t) const { return gameObject_->CompareTag(t); }

bool Component::isActiveAndEnabled() const {
    if (!gameObject_ || !gameObject_->activeInHierarchy()) return false;
    return !IsBehaviour() || static_cast<const Behaviour*>(this)->enabled();
}

std::string Component::TypeName() const { return Registry::Instance().NameOf(*this); }

RoutineHandle Component::StartRoutine(Routine routine) { return Runtime::Get().StartRoutine(this, std::move(routine)); }
void Component::StopRoutine(const RoutineHandle& handle) { Runtime::Get().StopRoutine(handle); }
void Component::StopAllRoutines() { Runtime::Get().StopRoutinesOf(this); }

void Component::Invoke(const std::string& method, float delay) { Runtime::Get().Invoke(this, method, delay); }
void Component::CancelInvoke() { Runtime::Get().CancelInvokes(this); }
void Component::CancelInvoke(const std::string& method) { Runtime::Get().CancelInvokes(this, &method); }
bool Component::IsInvoking(const std::string& method) const { return Runtime::Get().IsInvoking(this, method); }

void Behaviour::SetEnabled(bool e) {
    if (enabled_ == e) return;
    enabled_ = e;
    if (Runtime* rt = Runtime::Current(); rt && gameObject()) rt->SetBehaviourEnabled(this, e);
}

} // namespace engine
