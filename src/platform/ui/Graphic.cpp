/*
 * Saves the colour and raycast switch that graphics share, and finds their rectangle and canvas.
 */
#include "platform/ui/Graphic.h"

#include "platform/serialize/Archive.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace engine {

void Graphic::Serialize(Archive& ar) {
    Behaviour::Serialize(ar);
    ar.Field("color", color);
    ar.Field("raycastTarget", raycastTarget);
}

RectTransform* Graphic::rectTransform() const {
    return GetComponent<RectTransform>();
}

Canvas* Graphic::canvas() const {
    return UiLayout::RootCanvasOf(gameObject());
}

// Group opacity scales alpha only: alphas 0.8 and 0.5 under a 0.5 group give 0.2.
glm::vec4 Graphic::FinalColor(float groupAlpha) const {
    glm::vec4 c = color * tint;
    c.a *= groupAlpha;
    return c;
}

} // namespace engine
