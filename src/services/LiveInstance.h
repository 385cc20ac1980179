#pragma once
// LiveInstance<T>: the one live component of type T in a runtime. It is how the game's managers are found
// (the game and level managers, the loading and transition screens, the gesture, dialogue and environment
// managers, the scene utility): each runtime keeps a slot per type among its services, so two runtimes side
// by side each see their own, and nothing of a run lives in a process global.
//
// A manager claims its slot when it is created. Claim is the singleton rule: it refuses when another live
// manager of the type holds the slot (the newcomer then destroys its own object), and a holder that has been
// destroyed counts as none. Replace is for the one type whose newest instance wins (Utility).
//
// Readers ask the current runtime (Current): inside a frame that is the runtime running it; code that drives
// two runtimes side by side switches with Runtime::Scope, or asks one runtime directly (In). Without a
// runtime, or without a live holder, the answer is null.
#include "platform/core/Component.h"
#include "platform/core/Runtime.h"

template <class T> class LiveInstance {
public:
    struct Slot {
        engine::Ref<T> live;
    };

    static T* In(const engine::Runtime& rt) {
        const Slot* slot = rt.Find<Slot>();
        return slot ? slot->live.Get() : nullptr;
    }
    static T* Current() {
        const engine::Runtime* rt = engine::Runtime::Current();
        return rt ? In(*rt) : nullptr;
    }
    // True when `self` holds its runtime's slot (now, or already).
    static bool Claim(T& self) {
        Slot& slot = self.runtime().template Ensure<Slot>();
        if (slot.live && slot.live.Get() != &self) return false;
        slot.live = &self;
        return true;
    }
    static void Replace(T& self) { self.runtime().template Ensure<Slot>().live = &self; }
    static bool Holds(const T& self) { return In(self.runtime()) == &self; }
};
