#include "platform/ui/UiModule.h"

#include <memory>

#include "platform/core/Runtime.h"
#include "platform/core/Registry.h"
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

namespace {
struct Installed {
    Runtime* rt = nullptr;
    std::weak_ptr<int> alive; // owned by the runtime: a new runtime at the same address is told apart
};
Installed& Current() {
    static Installed i;
    return i;
}
} // namespace

void InstallUi(Runtime& rt) {
    Installed& cur = Current();
    if (cur.rt == &rt && !cur.alive.expired()) return;
    auto token = std::make_shared<int>(0);
    rt.Own(token);
    rt.AddFrameStep(FramePhase::Input, [](float) {
        if (EventSystem* es = EventSystem::current()) es->Process();
    });
    cur.rt = &rt;
    cur.alive = token;
}

} // namespace engine
