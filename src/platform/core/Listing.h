#pragma once
// A component's entry in its runtime's index of components of type T (Runtime::Listed<T>). It remembers
// the runtime it listed in, so it leaves the right index whichever runtime is current at the time: the
// component adds itself (usually in OnEnable) and removes itself in OnDisable and in its destructor.
#include <vector>

#include "platform/core/Runtime.h"

namespace engine {

template <class T> class Listing {
public:
    Listing() = default;
    Listing(const Listing&) = delete;
    Listing& operator=(const Listing&) = delete;

    // Lists `self` in the runtime of its object (or `rt`); false when it was listed already.
    bool Add(T* self) { return AddTo(self, self->runtime()); }
    bool AddTo(T* self, Runtime& rt);
    void Remove(T* self);
    bool listed() const { return rt_ != nullptr; }

private:
    Runtime* rt_ = nullptr;
};

template <class T> bool Listing<T>::AddTo(T* self, Runtime& rt) {
    if (rt_) return false;
    rt_ = &rt;
    rt_->Enlist(self);
    return true;
}

template <class T> void Listing<T>::Remove(T* self) {
    if (!rt_) return;
    rt_->Delist(self);
    rt_ = nullptr;
}

// The listed components of type T in the current runtime; none when there is no runtime.
template <class T> const std::vector<T*>& ListedInCurrent() {
    static const std::vector<T*> none;
    Runtime* rt = Runtime::Current();
    return rt ? rt->Listed<T>() : none;
}

} // namespace engine
