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

    // Whether the player is with the game: the host says when its window loses or regains the focus, or
    // its page is hidden or shown again. focusLosses() counts the losses, so a game that looks once a
    // frame sees a loss even when the focus came back before its next frame (a page that was hidden
    // runs no frames until it shows again).
    static void SetFocused(bool focused);
    static bool isFocused();
    static long focusLosses();
};

} // namespace engine
