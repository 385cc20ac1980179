/*
 * Makes the interface types known to the registry by name and hooks pointer-event processing into
 * a runtime. The two functions are independent: one fills the shared registry, the other changes
 * only the runtime it is given.
 */
#include "platform/ui/UiModule.h"

#include <memory>

#include "platform/core/Registry.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace engine {

void RegisterUiTypes() {
    auto& r = Registry::Instance();
    r.Add<RectTransform>("RectTransform");
    r.Add<Canvas>("Canvas");
    r.Add<CanvasScaler>("CanvasScaler");
    r.Add<CanvasGroup>("CanvasGroup");
    r.AddAbstract<Graphic>("Graphic");
    r.Add<Image>("Image").Base<Graphic>().Method("SetSprite", &Image::SetSprite);
    r.Add<Text>("Text").Base<Graphic>().Method("SetText", &Text::SetText);
    r.Add<Button>("Button");
    r.Add<EventSystem>("EventSystem");
}

void InstallUi(Runtime& rt) {
    // A UiModule already in the runtime marks the work as done; without this check a second call
    // would add another step and process pointer events twice a frame.
    if (rt.Find<UiModule>()) return;
    UiModule& ui = rt.Install(std::make_unique<UiModule>());
    ui.frameStep = rt.AddFrameStep(FramePhase::Input, [](float) {
        // The event system is looked up on every step, so it may change or be absent between
        // frames.
        if (EventSystem* es = EventSystem::current()) es->Process();
    });
}

} // namespace engine
