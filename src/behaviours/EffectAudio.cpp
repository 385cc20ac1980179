#include "behaviours/EffectAudio.h"

EffectAudio::Sink& EffectAudio::CurrentSink() {
    static Sink sink;
    return sink;
}

void EffectAudio::SetSink(Sink sink) {
    CurrentSink() = std::move(sink);
}

void EffectAudio::Request(const EffectAudioRequest& request) {
    if (const Sink& sink = CurrentSink()) sink(request);
}
