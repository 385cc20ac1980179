#pragma once
// Engine: puts a runtime together with every module it needs (input, tweens, animators, and the
// interface, graphics and physics services), and the loops that drive its frame function: headless,
// and rendered (offscreen or in a window) around a frame host.
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Runtime.h"

namespace engine {

// Registers every runtime component type; safe to call more than once.
void RegisterPlatformTypes();

// Gives a fresh runtime its content reader and adds the modules' frame steps, in frame order.
void InstallPlatform(Runtime& rt);

// Runs frames of a fixed step until `frames` have run, the game quits, or `stop` says so.
// Returns the number of frames run.
long RunHeadless(Runtime& rt, float dt, long frames, const std::function<bool()>& stop = {});

// What a rendered run does around each frame: the window's events before it, screenshots and
// presenting after it.
class FrameHost {
public:
    virtual ~FrameHost() = default;
    virtual void BeforeFrame() = 0;
    virtual void AfterFrame(long frame) = 0;
};

enum class FrameClock {
    Fixed,    // every frame advances `dt` (offscreen)
    RealTime, // the time that passed, paced to Time::targetFrameRate (60 when unset), at most 0.1 s (window)
};

// Runs frames between the host's BeforeFrame and AfterFrame (given Time::frameCount) until `frames`
// have run, the game quits (a window's close asks it to), or `stop` says so. Returns the number of
// frames run.
long RunRendered(Runtime& rt, FrameHost& host, FrameClock clock, float dt, long frames,
                 const std::function<bool()>& stop = {});

} // namespace engine
