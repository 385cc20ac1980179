/*
 * Lists enabled canvases and works out the scale, canvas-unit rectangle and camera each one is
 * drawn with. The scale comes from an enabled CanvasScaler on the same object, and CanvasRect
 * divides the screen size by it.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/graphics/scene/Camera.h"
#include "platform/serialize/Archive.h"
#include "platform/ui/CanvasScaler.h"

namespace engine {

Canvas::~Canvas() {
    // Covers destruction without a preceding OnDisable, so the listing keeps no dangling pointer.
    listing_.Remove(this);
}

void Canvas::Serialize(Archive& ar) {
    Behaviour::Serialize(ar);
    ar.Field("renderMode", renderMode);
    if (renderMode != RenderMode::ScreenSpaceOverlay && renderMode != RenderMode::ScreenSpaceCamera)
        ar.Fail("renderMode", "expected 0 (screen-space overlay) or 1 (screen-space camera)");
    ar.Field("worldCamera", worldCamera);
    ar.Field("sortingOrder", sortingOrder);
    ar.Field("planeDistance", planeDistance);
}

float Canvas::ScaleFactor(glm::vec2 screenSize) const {
    const auto* scaler = GetComponent<CanvasScaler>();
    if (!scaler || !scaler->enabled()) return 1.0f;
    return scaler->ScaleFor(screenSize);
}

gfx::Rect Canvas::CanvasRect(glm::vec2 screenSize) const {
    const float s = ScaleFactor(screenSize);
    // A 1920x1080 screen at scale 1.5 gives a 1280x720 rectangle.
    return gfx::Rect{0.0f, 0.0f, screenSize.x / s, screenSize.y / s};
}

const std::vector<Canvas*>& Canvas::Enabled() {
    return ListedInCurrent<Canvas>();
}

const Camera* Canvas::RenderCamera() const {
    if (renderMode != RenderMode::ScreenSpaceCamera) return nullptr;
    // The canvas's own camera comes first, then the main one; if that is null too,
    // DrawsThroughCamera is false.
    if (const Camera* c = worldCamera.Get()) return c;
    return Camera::main();
}

void Canvas::OnEnable() {
    listing_.Add(this);
}

void Canvas::OnDisable() {
    listing_.Remove(this);
}

} // namespace engine
