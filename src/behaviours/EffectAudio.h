#pragma once
// EffectAudio: the one place effect sounds are asked for. Requests go to the sink that a host (or a test)
// installs in the runtime that plays them, and without a sink they are dropped. Each runtime has its own
// sink, so two runtimes side by side never hear each other's effects. Nothing is written to the log, so the
// game's log stays what it has always been. Main thread only, like everything else that runs in the frame.
#include <functional>

#include "behaviours/EffectAudioRequest.h"

namespace engine {
class Runtime;
}

class EffectAudio {
public:
    using Sink = std::function<void(const EffectAudioRequest&)>;

    // Replaces the sink of `rt` (of the current runtime: a UsageError without one); an empty one drops
    // requests again.
    static void SetSink(engine::Runtime& rt, Sink sink);
    static void SetSink(Sink sink);
    // Hands the request to the current runtime's sink, if it has one.
    static void Request(const EffectAudioRequest& request);
};
