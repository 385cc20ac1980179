#pragma once
// EffectAudio: the one place effect sounds are asked for. There is no audio module yet, so this is a
// hook: requests go to the sink a host (or a test) installs, and without a sink they are dropped.
// Nothing is written to the log, so the game's log stays what it has always been.
// Main thread only, like everything else that runs in the frame.
#include <functional>

#include "behaviours/EffectAudioRequest.h"

class EffectAudio {
public:
    using Sink = std::function<void(const EffectAudioRequest&)>;

    // Replaces the sink; an empty one drops requests again.
    static void SetSink(Sink sink);
    static void Request(const EffectAudioRequest& request);

private:
    static Sink& CurrentSink();
};
