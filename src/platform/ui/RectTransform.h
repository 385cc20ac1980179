#pragma once
// RectTransform: the interface rectangle of an element, a component beside the object's Transform.
//
// The rectangle is laid out inside the parent's rectangle (the canvas's, at the top):
//   anchor points  = parent.min + anchorMin * parent.size  and  parent.min + anchorMax * parent.size
//   size           = (anchorMax - anchorMin) * parent.size + sizeDelta
//   pivot point    = lerp(anchor points, pivot) + anchoredPosition
//   rect.min       = pivot point - pivot * size
// so equal anchors pin the element to one point of its parent and 0..1 anchors stretch it with the parent.
// Units are canvas units; the canvas (see Canvas and CanvasScaler) maps them to screen pixels.
//
// The Transform beside it: its localScale and localRotation apply to the drawn element and its children,
// about the pivot point (a mirrored bubble, a punched label), and raycasts follow them. Its localPosition
// is not used by interface layout, and nothing here writes into the Transform.
// An object under a canvas without a RectTransform fills its parent's rectangle.
#include <array>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/graphics/model/Rect.h"

namespace engine {

class RectTransform : public Component {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };

    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.0f, 0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};

    void Serialize(Archive& ar) override;

    // The rectangle inside `parent`, both in the same space.
    gfx::Rect CalculateRect(const gfx::Rect& parent) const;
    static gfx::Rect Layout(const gfx::Rect& parent, glm::vec2 anchorMin, glm::vec2 anchorMax,
                            glm::vec2 pivot, glm::vec2 anchoredPosition, glm::vec2 sizeDelta);

    // The rectangle relative to the pivot point (x = -pivot.x * width ...), in canvas units, for the
    // current screen (Screen::width x Screen::height).
    gfx::Rect rect() const;
    // In canvas units with the canvas's bottom-left corner at (0, 0). Layout only: the Transform's scale
    // and rotation are not in it.
    gfx::Rect GetCanvasRect() const;
    gfx::Rect GetCanvasRect(glm::vec2 screenSize) const;
    // In screen pixels, origin bottom-left: the corners as drawn (scale and rotation included), and their
    // bounding box.
    std::array<glm::vec2, 4> GetScreenCorners(glm::vec2 screenSize) const; // bottom-left, then anticlockwise
    gfx::Rect GetScreenRect() const;
    gfx::Rect GetScreenRect(glm::vec2 screenSize) const;

    // Changes sizeDelta so that the rectangle is `size` wide (or high) with the present anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    void SetSize(glm::vec2 size);
};

} // namespace engine
