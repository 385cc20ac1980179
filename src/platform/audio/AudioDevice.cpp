#include "platform/audio/AudioDevice.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

#include "platform/audio/AudioFormat.h"
#include "platform/audio/Wav.h"
#include "platform/core/Log.h"

namespace engine::audio {

WavFileDevice::WavFileDevice(const std::string& path)
    : writer_(std::make_unique<WavWriter>(path, kMixChannels, kSampleRate)) {}

WavFileDevice::~WavFileDevice() = default;

void WavFileDevice::Write(const float* stereo, int frames) {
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

namespace {

std::filesystem::path ProgramFolder() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path(".") : self.parent_path();
}

} // namespace

std::unique_ptr<AudioDevice> OpenSpeakers(const std::string& fileName) {
    const std::string path = (ProgramFolder() / fileName).string();
    try {
        // Bound now, so a module that does not fit fails here; never closed, like the render module.
        void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            const char* reason = ::dlerror();
            throw std::runtime_error("cannot load the audio module " + path + ": " +
                                     (reason ? reason : "unknown reason"));
        }
        auto create = reinterpret_cast<CreateAudioDeviceFn>(::dlsym(module, kCreateAudioDevice));
        if (!create) throw std::runtime_error("the audio module " + path + " has no " + kCreateAudioDevice);
        return std::unique_ptr<AudioDevice>(create());
    } catch (const std::exception& e) {
        Log::Write({"audio: ", e.what(), "; the game plays silently"});
        return std::make_unique<SilentDevice>();
    }
}

#endif

} // namespace engine::audio
