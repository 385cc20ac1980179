#pragma once
// Component: a piece of behaviour or data on a GameObject. The runtime calls its entry points in the
// order written in docs/runtime.md: Awake, OnEnable, Start (before its first Update, never inside the
// call that created it), FixedUpdate per physics step, Update, LateUpdate, OnDisable, OnDestroy, and
// OnCollisionEnter. Only components of active objects that are enabled are called.
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/core/Object.h"

namespace engine {

class GameObject;
class Transform;
class Archive;
struct Collision;
class Routine;
class RoutineHandle;
class Runtime;

class Component : public Object {
public:
    Component();
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    // The runtime this component lives in.
    Runtime& runtime() const;
    Transform* transform() const;
    const std::string& GetName() const override;
    const std::string& tag() const;
    bool CompareTag(const std::string& t) const;

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;

    // Plain components are always enabled; behaviours can be switched off.
    virtual bool IsBehaviour() const { return false; }
    bool isActiveAndEnabled() const;

    // The type name that scene files use ("LevelManager"); registered types answer from the registry.
    std::string TypeName() const;

    // Fields that scene files read and write; derived types call their base's Serialize first. Reading
    // content is not core's business: the core types' own fields (a behaviour's "enabled", a transform's
    // pose) are read by the content reader beside this call, so core needs nothing of the Archive.
    virtual void Serialize(Archive&) {}

    // Routines owned by this component: they stop when it is destroyed or its object deactivated.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    // Call a registered method of this component by name after `delay` seconds (on the main thread, in
    // the routine phase of the frame in which the delay has passed). Cancelled if the component goes.
    void Invoke(const std::string& method, float delay);
    void CancelInvoke();
    void CancelInvoke(const std::string& method);
    bool IsInvoking(const std::string& method) const;

protected:
    friend class GameObject;
    friend class Runtime;
    // Entry points; the defaults do nothing.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Once, when the runtime first takes the component in (before Awake, whether its object is active or
    // not): for components that must be found in the runtime's index even while inactive.
    virtual void OnRegistered(Runtime&) {}

public:
    virtual void OnCollisionEnter(const Collision&) {}

private:
    friend class Behaviour;
    GameObject* gameObject_ = nullptr;
    // Lifecycle bookkeeping, owned by the runtime.
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool enabledCalled_ = false; // OnEnable has run and OnDisable not yet
    bool destroyQueued_ = false;
    bool registered_ = false;
    std::size_t runtimeSlot_ = 0; // place in the runtime's list of live components, once registered
};

// A component with an enabled flag.
class Behaviour : public Component {
public:
    bool IsBehaviour() const override { return true; }
    bool enabled() const { return enabled_; }
    void SetEnabled(bool e);

private:
    bool enabled_ = true;
};

} // namespace engine

#include "platform/core/GameObject.h"

namespace engine {
template <class T> T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
} // namespace engine
