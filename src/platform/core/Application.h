#pragma once
// Application: facts about where the game runs, and requests to the host. Both are the current runtime's:
// a new runtime plays on the platform it was built for and has no quit request. Without a runtime they
// read so, and setting them is a UsageError.
#include <string>

namespace engine {

enum class RuntimePlatform { LinuxPlayer, WindowsPlayer, OSXPlayer, Android, IPhonePlayer, WebGLPlayer };

class Application {
public:
    static RuntimePlatform platform();
    // Tests and the --platform option pretend to be a phone.
    static void SetPlatform(RuntimePlatform p);
    static bool isMobilePlatform();
    static std::string PlatformName(RuntimePlatform p);
    static bool ParsePlatform(const std::string& name, RuntimePlatform& out);

    // Drops cached assets that nothing holds; the host does it between frames.
    static void UnloadUnusedAssets();
    static void Quit(int code = 0);
    static bool quitRequested();
    static int exitCode();
};

} // namespace engine
