/*
 * Works out where an interface rectangle lies from its anchors, pivot, position and size. Layout
 * holds the arithmetic for one rectangle inside its parent; the canvas and screen queries go
 * through UiLayout::Resolve for the object's place. Overloads without a screen size use the
 * current screen.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>

#include "platform/core/Screen.h"
#include "platform/serialize/Archive.h"
#include "platform/ui/UiLayout.h"

namespace engine {

namespace {
glm::vec2 ScreenNow() {
    return {static_cast<float>(Screen::width), static_cast<float>(Screen::height)};
}
} // namespace

void RectTransform::Serialize(Archive& ar) {
    Component::Serialize(ar);
    ar.Field("anchorMin", anchorMin);
    ar.Field("anchorMax", anchorMax);
    ar.Field("pivot", pivot);
    ar.Field("anchoredPosition", anchoredPosition);
    ar.Field("sizeDelta", sizeDelta);
}

// Anchors are fractions of the parent, and `delta` is added to the span between them. In a 1080 x
// 1920 parent at the origin, anchors (0, 0) to (1, 0), pivot (0.5, 0), offset (0, 20) and delta
// (-40, 100) give size 1040 x 100, pivot point (540, 20) and lower corner (20, 20).
gfx::Rect RectTransform::Layout(const gfx::Rect& parent, glm::vec2 aMin, glm::vec2 aMax, glm::vec2 piv,
                                glm::vec2 anchored, glm::vec2 delta) {
    const glm::vec2 pmin{parent.x, parent.y};
    const glm::vec2 psize{parent.width, parent.height};
    const glm::vec2 a0 = pmin + aMin * psize;
    const glm::vec2 a1 = pmin + aMax * psize;
    const glm::vec2 size = (aMax - aMin) * psize + delta;
    const glm::vec2 pivotPoint = a0 + (a1 - a0) * piv + anchored;
    const glm::vec2 min = pivotPoint - piv * size;
    return gfx::Rect{min.x, min.y, size.x, size.y};
}

gfx::Rect RectTransform::CalculateRect(const gfx::Rect& parent) const {
    return Layout(parent, anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta);
}

gfx::Rect RectTransform::rect() const {
    const gfx::Rect r = GetCanvasRect();
    // Relative to the pivot: a width of 200 with pivot 0.5 starts at x = -100.
    return gfx::Rect{-pivot.x * r.width, -pivot.y * r.height, r.width, r.height};
}

gfx::Rect RectTransform::GetCanvasRect() const {
    return GetCanvasRect(ScreenNow());
}
gfx::Rect RectTransform::GetCanvasRect(glm::vec2 screenSize) const {
    return UiLayout::Resolve(gameObject(), screenSize).rect;
}

std::array<glm::vec2, 4> RectTransform::GetScreenCorners(glm::vec2 screenSize) const {
    const UiLayout::Placement p = UiLayout::Resolve(gameObject(), screenSize);
    const gfx::Rect& r = p.rect;
    // Starts at the lower left and goes round by way of the lower right.
    const glm::vec2 c[4] = {{r.x, r.y}, {r.Right(), r.y}, {r.Right(), r.Top()}, {r.x, r.Top()}};
    std::array<glm::vec2, 4> out{};
    for (int i = 0; i < 4; ++i)
        out[static_cast<size_t>(i)] = glm::vec2(p.toScreen * glm::vec3(c[i], 1.0f));
    return out;
}

gfx::Rect RectTransform::GetScreenRect() const {
    return GetScreenRect(ScreenNow());
}
gfx::Rect RectTransform::GetScreenRect(glm::vec2 screenSize) const {
    const auto c = GetScreenCorners(screenSize);
    // Takes the extremes of all four corners, so a rotated rectangle gets its upright bounding
    // box.
    glm::vec2 lo = c[0], hi = c[0];
    for (const auto& p : c) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return gfx::Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = static_cast<int>(axis);
    const gfx::Rect parent = UiLayout::ParentRect(gameObject(), ScreenNow());
    const float parentSize = i == 0 ? parent.width : parent.height;
    // Solves Layout's size formula for the delta: anchors 0 to 1 in a 1080-wide parent and a
    // wanted 1000 give -80. With stretched anchors the size still follows later changes of the
    // parent.
    sizeDelta[i] = size - (anchorMax[i] - anchorMin[i]) * parentSize;
}

void RectTransform::SetSize(glm::vec2 size) {
    SetSizeWithCurrentAnchors(Axis::Horizontal, size.x);
    SetSizeWithCurrentAnchors(Axis::Vertical, size.y);
}

} // namespace engine
