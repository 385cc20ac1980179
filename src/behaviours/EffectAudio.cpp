/*
 * Keeps one sink per runtime and passes each request straight to it. The sink sits in a struct of
 * its own because the runtime looks its state up by type.
 */
#include "behaviours/EffectAudio.h"

#include "platform/core/Runtime.h"

namespace {
struct EffectAudioSink {
    EffectAudio::Sink sink;
};
} // namespace

void EffectAudio::SetSink(engine::Runtime& rt, Sink sink) {
    rt.Ensure<EffectAudioSink>().sink = std::move(sink);
}

void EffectAudio::SetSink(Sink sink) {
    SetSink(engine::Runtime::Get(), std::move(sink));
}

void EffectAudio::Request(const EffectAudioRequest& request) {
    if (const EffectAudioSink* slot = engine::Runtime::FindInCurrent<EffectAudioSink>(); slot && slot->sink)
        slot->sink(request);
}
