#pragma once
// Tween shortcuts for the interface: a canvas group's opacity and a graphic's colour. Bound to their
// component, so they stop without touching it once it is destroyed.
#include <glm/glm.hpp>

#include "platform/tween/Tween.h"

namespace engine {

class CanvasGroup;
class Graphic;

Tween DOFade(CanvasGroup* group, float endAlpha, float duration);
Tween DOColor(Graphic* graphic, glm::vec4 endColor, float duration);

} // namespace engine
