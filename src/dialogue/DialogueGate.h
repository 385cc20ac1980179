#pragma once
// DialogueGate: whether the dialogue panel takes a request to advance a line now. The game's flow installs
// it in its runtime (the level manager: the level must have been started), so dialogue asks one question
// and knows nothing of who answers it; a runtime without a gate takes every request.
#include <functional>

#include "platform/core/Runtime.h"

struct DialogueGate {
    std::function<bool()> allowsAdvance;

    // The current runtime's answer: true without a runtime, without a gate or without a rule in it.
    static bool AllowsAdvance() {
        const DialogueGate* gate = engine::Runtime::FindInCurrent<DialogueGate>();
        return !gate || !gate->allowsAdvance || gate->allowsAdvance();
    }
};
