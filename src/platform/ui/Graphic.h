#pragma once
// Graphic: the base of everything an interface draws and raycasts hit (Image, Text).
//
// The colour on screen is color x tint x the opacity of the canvas groups above. `tint` belongs to the
// button that uses this graphic as its target (normal / highlighted / pressed / disabled colours), so code
// and tweens that set `color` and a button's states never overwrite each other.
// Only graphics with `raycastTarget` on, whose object is active and which are enabled, can be hit.
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/ui/UiLayout.h"

namespace engine {

class Canvas;
class RectTransform;
struct UiDrawContext;

class Graphic : public Behaviour {
public:
    glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
    bool raycastTarget = true;
    glm::vec4 tint{1.0f, 1.0f, 1.0f, 1.0f}; // run time only, set by buttons

    void Serialize(Archive& ar) override;

    RectTransform* rectTransform() const;
    // The outermost canvas above this graphic, or null when it is not on a canvas.
    Canvas* canvas() const;

    // Appends the graphic at the place `e` gives, with the canvas groups' opacity `e.alpha`.
    virtual void Draw(UiDrawContext& ctx, const UiLayout::Element& e) const = 0;

protected:
    glm::vec4 FinalColor(float groupAlpha) const;
};

} // namespace engine
