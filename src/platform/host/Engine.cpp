/*
 * Registers the platform's component types, installs its modules into a runtime, and drives that
 * runtime frame by frame. Both loops share the same end conditions, checked before each frame; the
 * rendered one also calls the host around the frame and can pace itself to real time.
 */
#include "platform/host/Engine.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/host/DemoDriver.h"

#include "platform/animation/Animator.h"
#include "platform/core/Application.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"
#include "platform/graphics/scene/GraphicsTypes.h"
#include "platform/input/model/Input.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/serialize/ContentReader.h"
#include "platform/serialize/CoreTypes.h"
#include "platform/tween/TweenRuntime.h"
#include "platform/ui/UiModule.h"

namespace engine {

void RegisterPlatformTypes() {
    RegisterCoreTypes();
    RegisterAnimationTypes();
    RegisterUiTypes();
    RegisterGraphicsTypes();
    RegisterPhysicsTypes();
    Registry::Instance().Add<DemoDriver>("DemoDriver");
}

void InstallPlatform(Runtime& rt) {
    InstallContentReader(rt);
    Input::Install(rt);
    InstallUi(rt);        // interface events right after the input state
    Physics::Install(rt); // collision-begin after each fixed step
    InstallTweens(rt);
    InstallAnimation(rt);
}

long RunHeadless(Runtime& rt, float dt, long frames, const std::function<bool()>& stop) {
    long n = 0;
    // An empty `stop` is tested before it is called, and it is not asked once the frame limit or a
    // quit has ended the run.
    while (n < frames && !Application::quitRequested() && !(stop && stop())) {
        rt.RunFrame(dt);
        ++n;
    }
    return n;
}

long RunRendered(Runtime& rt, FrameHost& host, FrameClock clock, float dt, long frames,
                 const std::function<bool()>& stop) {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    long n = 0;
    while (n < frames && !Application::quitRequested() && !(stop && stop())) {
        host.BeforeFrame();
        float step = dt;
        if (clock == FrameClock::RealTime) {
            const int fps = Time::targetFrameRate > 0 ? Time::targetFrameRate : 60;
            const auto frameTime = std::chrono::duration<double>(1.0 / fps);
            // Measured from the previous wake-up, so time spent in the frame and the host shortens
            // the sleep: at 60 fps, 10 ms of work leaves about 6.7 ms.
            std::this_thread::sleep_until(last + std::chrono::duration_cast<Clock::duration>(frameTime));
            const auto now = Clock::now();
            // A stall (a dragged window, a debugger) must not turn into one huge step.
            step = static_cast<float>(std::min(0.1, std::chrono::duration<double>(now - last).count()));
            // Takes the real time, not the capped step, so after a 3 s stall the game advances 0.1
            // s and the rest is dropped, not caught up.
            last = now;
        }
        rt.RunFrame(step);
        ++n;
        host.AfterFrame(Time::frameCount);
    }
    return n;
}

} // namespace engine
