#pragma once
// A component's entry in its runtime's index of components of type T (Runtime::Listed<T>). It remembers
// the index it listed in, so it leaves the right one whichever runtime is current at the time: the
// component adds itself (usually in OnEnable) and removes itself in OnDisable and in its destructor.
#include <vector>

#include "platform/core/ComponentIndex.h"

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
    bool listed() const { return index_ != nullptr; }

private:
    ComponentIndex* index_ = nullptr;
};

template <class T> bool Listing<T>::AddTo(T* self, Runtime& rt) {
    if (index_) return false;
    index_ = &IndexOf(rt);
    index_->Enlist(self);
    return true;
}

template <class T> void Listing<T>::Remove(T* self) {
    if (!index_) return;
    index_->Delist(self);
    index_ = nullptr;
}

// The listed components of type T in the current runtime; none when there is no runtime.
template <class T> const std::vector<T*>& ListedInCurrent() {
    static const std::vector<T*> none;
    ComponentIndex* index = CurrentIndex();
    return index ? index->Listed<T>() : none;
}

} // namespace engine
