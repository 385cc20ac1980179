#include "platform/core/Application.h"

#include "platform/core/Resources.h"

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
RuntimePlatform g_platform = DefaultPlatform();
bool g_quit = false;
int g_code = 0;
} // namespace

RuntimePlatform Application::platform() { return g_platform; }
void Application::SetPlatform(RuntimePlatform p) { g_platform = p; }
bool Application::isMobilePlatform() {
    return g_platform == RuntimePlatform::Android || g_platform == RuntimePlatform::IPhonePlayer;
}

std::string Application::PlatformName(RuntimePlatform p) {
    switch (p) {
    case RuntimePlatform::LinuxPlayer: return "linux";
    case RuntimePlatform::WindowsPlayer: return "windows";
    case RuntimePlatform::OSXPlayer: return "osx";
    case RuntimePlatform::Android: return "android";
    case RuntimePlatform::IPhonePlayer: return "ios";
    case RuntimePlatform::WebGLPlayer: return "web";
    }
    return "linux";
}

bool Application::ParsePlatform(const std::string& name, RuntimePlatform& out) {
    for (auto p : {RuntimePlatform::LinuxPlayer, RuntimePlatform::WindowsPlayer, RuntimePlatform::OSXPlayer,
                   RuntimePlatform::Android, RuntimePlatform::IPhonePlayer, RuntimePlatform::WebGLPlayer})
        if (PlatformName(p) == name) {
            out = p;
            return true;
        }
    return false;
}

void Application::UnloadUnusedAssets() { Resources::UnloadUnusedAssets(); }
void Application::Quit(int code) {
    g_quit = true;
    g_code = code;
}
bool Application::quitRequested() { return g_quit; }
int Application::exitCode() { return g_code; }
void Application::ResetQuit() {
    g_quit = false;
    g_code = 0;
}

} // namespace engine
