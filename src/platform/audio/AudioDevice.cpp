/*
 * Connects the device interface to its outputs: the file device passes its work on to a WAV
 * writer, and the speakers come from a module loaded at run time, with silence as the fallback.
 */
#include "platform/audio/AudioDevice.h"

#include <exception>

#include "platform/audio/AudioFormat.h"
#include "platform/audio/Wav.h"
#include "platform/core/Log.h"
#include "platform/core/ProgramModule.h"

namespace engine::audio {

WavFileDevice::WavFileDevice(const std::string& path)
    : writer_(std::make_unique<WavWriter>(path, kMixChannels, kSampleRate)) {}

// Defaulted here because the header only forward-declares WavWriter, and deleting it needs the
// full type.
WavFileDevice::~WavFileDevice() = default;

void WavFileDevice::Write(const float* stereo, int frames) {
    // Frames become single samples here: 480 stereo frames are 960 floats.
    writer_->Write(stereo, static_cast<std::size_t>(frames) * kMixChannels);
}

void WavFileDevice::Finish() {
    writer_->Finish();
}

std::string WavFileDevice::Describe() const {
    return "WAV file " + writer_->path();
}

std::int64_t WavFileDevice::framesWritten() const {
    return writer_->framesWritten();
}

#ifndef __EMSCRIPTEN__

std::unique_ptr<AudioDevice> OpenSpeakers(const std::string& fileName) {
    try {
        auto create =
            reinterpret_cast<CreateAudioDeviceFn>(LoadProgramModule(fileName, "audio", kCreateAudioDevice));
        return std::unique_ptr<AudioDevice>(create());
    } catch (const std::exception& e) {
        // Reached by a failed load and by a throw from the module's create function alike.
        Log::Write({"audio: ", e.what(), "; the game plays silently"});
        return std::make_unique<SilentDevice>();
    }
}

#endif

} // namespace engine::audio
