/*
 * Keeps the platform, quit request and focus record of the current runtime and answers questions
 * about them. Getters go through Read(), which never creates a record, while setters go through
 * Write(), which does. Quitting and focus changes are only recorded here, for other code to poll.
 */
#include "platform/core/Application.h"

#include <memory>

#include "platform/core/Resources.h"
#include "platform/core/Runtime.h"

namespace engine {
namespace {
RuntimePlatform DefaultPlatform() {
#if defined(__EMSCRIPTEN__)
    return RuntimePlatform::WebGLPlayer;
#elif defined(__ANDROID__)
    return RuntimePlatform::Android;
#elif defined(_WIN32)
    return RuntimePlatform::WindowsPlayer;
#elif defined(__APPLE__)
    return RuntimePlatform::OSXPlayer;
#else
    return RuntimePlatform::LinuxPlayer;
#endif
}
// One runtime's application state: the platform it plays on and whether its game asked to quit. Set on
// first write; until then a runtime reads as a fresh one would.
struct ApplicationState {
    RuntimePlatform platform = DefaultPlatform();
    bool quit = false;
    int code = 0;
    bool focused = true;
    long focusLosses = 0;
};
const ApplicationState& Read() {
    // Shared by all runtimes that have no record yet; const, so no caller can change the defaults
    // for the others.
    static const ApplicationState fresh;
    const ApplicationState* s = Runtime::FindInCurrent<ApplicationState>();
    return s ? *s : fresh;
}
ApplicationState& Write() {
    return Runtime::Get().Ensure<ApplicationState>();
}
} // namespace

RuntimePlatform Application::platform() {
    return Read().platform;
}
void Application::SetPlatform(RuntimePlatform p) {
    Write().platform = p;
}
bool Application::isMobilePlatform() {
    // Goes through platform(), so after SetPlatform(Android) a desktop build answers true as well.
    const RuntimePlatform p = platform();
    return p == RuntimePlatform::Android || p == RuntimePlatform::IPhonePlayer;
}

std::string Application::PlatformName(RuntimePlatform p) {
    switch (p) {
    case RuntimePlatform::LinuxPlayer:
        return "linux";
    case RuntimePlatform::WindowsPlayer:
        return "windows";
    case RuntimePlatform::OSXPlayer:
        return "osx";
    case RuntimePlatform::Android:
        return "android";
    case RuntimePlatform::IPhonePlayer:
        return "ios";
    case RuntimePlatform::WebGLPlayer:
        return "web";
    }
    // Reached only by a value outside the enumerators, since each of them returns above.
    return "linux";
}

// Searches by PlatformName, so the two directions cannot disagree. The match is exact: "osx" gives
// OSXPlayer, while "OSX" returns false and leaves `out` untouched. A new platform must join this
// list as well as the switch.
bool Application::ParsePlatform(const std::string& name, RuntimePlatform& out) {
    for (auto p : {RuntimePlatform::LinuxPlayer, RuntimePlatform::WindowsPlayer, RuntimePlatform::OSXPlayer,
                   RuntimePlatform::Android, RuntimePlatform::IPhonePlayer, RuntimePlatform::WebGLPlayer})
        if (PlatformName(p) == name) {
            out = p;
            return true;
        }
    return false;
}

void Application::UnloadUnusedAssets() {
    Resources::UnloadUnusedAssets();
}
void Application::Quit(int code) {
    ApplicationState& s = Write();
    // Nothing stops here; a later call replaces the exit code, and the request stays set.
    s.quit = true;
    s.code = code;
}
bool Application::quitRequested() {
    return Read().quit;
}
int Application::exitCode() {
    return Read().code;
}

void Application::SetFocused(bool focused) {
    ApplicationState& s = Write();
    // Must run before the flag is overwritten, because only a change from focused to unfocused
    // counts: the calls false, false, true, false add two losses.
    if (s.focused && !focused) ++s.focusLosses;
    s.focused = focused;
}
bool Application::isFocused() {
    return Read().focused;
}
long Application::focusLosses() {
    return Read().focusLosses;
}

} // namespace engine
