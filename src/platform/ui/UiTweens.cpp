/*
 * Each shortcut gives the current tween manager a getter, a setter, an end value and a duration,
 * then binds the resulting tween to the component whose raw pointer both lambdas capture.
 */
#include "platform/ui/UiTweens.h"

#include "platform/tween/TweenRuntime.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"

namespace engine {

Tween DOFade(CanvasGroup* group, float endAlpha, float duration) {
    // The getter supplies the starting opacity, so a caller states just the end value. BindTo
    // matters because the captured pointer does not keep the group alive.
    return BindTo(TweenManager::Current().To<float>([group] { return group->alpha; },
                                                    [group](float a) { group->alpha = a; }, endAlpha,
                                                    duration),
                  group);
}

Tween DOColor(Graphic* graphic, glm::vec4 endColor, float duration) {
    return BindTo(TweenManager::Current().To<glm::vec4>([graphic] { return graphic->color; },
                                                        [graphic](glm::vec4 c) { graphic->color = c; },
                                                        endColor, duration),
                  graphic);
}

} // namespace engine
