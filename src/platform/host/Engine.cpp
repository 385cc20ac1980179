#include "platform/host/Engine.h"

#include "platform/host/DemoDriver.h"

#include "platform/animation/Animator.h"
#include "platform/core/Application.h"
#include "platform/graphics/scene/GraphicsTypes.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/input/model/Input.h"
#include "platform/serialize/Registry.h"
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
    Input::Install(rt);
    InstallUi(rt); // interface events right after the input state
    Physics::Install(rt); // collision-begin after each fixed step
    InstallTweens(rt);
    InstallAnimation(rt);
}

long RunHeadless(Runtime& rt, float dt, long frames, const std::function<bool()>& stop) {
    long n = 0;
    while (n < frames && !Application::quitRequested() && !(stop && stop())) {
        rt.RunFrame(dt);
        ++n;
    }
    return n;
}

} // namespace engine
