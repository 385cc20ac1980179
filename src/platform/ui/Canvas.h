#pragma once
// Canvas: the root of a screen-space interface. Its own rectangle is the whole screen in canvas units
// (screen pixels divided by the scale factor of a CanvasScaler on the same object; 1 without one), with
// (0, 0) at the bottom-left like input.
//
// Render modes: ScreenSpaceOverlay draws over everything. ScreenSpaceCamera belongs to `worldCamera`
// (filled at run time with the UI camera), or to the main camera while `worldCamera` is unset; it is
// drawn flat in screen space, below every overlay canvas. A host that draws the interface through
// UiRenderer::Attach puts it into that camera's image, behind the camera's transparent renderers (so
// world strokes drawn in front of a panel stay in front of it). Without a live camera it behaves as an
// overlay.
// `planeDistance` is kept for content and not used by screen-space drawing.
//
// In a scene file "worldCamera" may name the Camera, its object or another component of that object;
// a reference to an object without a Camera is a content error.
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Listing.h"
#include "platform/graphics/model/Rect.h"

namespace engine {

class Camera;

class Canvas : public Behaviour {
public:
    enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1 };

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera;
    int sortingOrder = 0;
    float planeDistance = 100.0f;

    ~Canvas() override;
    void Serialize(Archive& ar) override;

    // Canvas units -> pixels for a screen of that size.
    float ScaleFactor(glm::vec2 screenSize) const;
    gfx::Rect CanvasRect(glm::vec2 screenSize) const;
    bool DrawsThroughCamera() const { return RenderCamera() != nullptr; }
    // The camera this canvas is drawn through, or null when it draws as an overlay.
    const Camera* RenderCamera() const;

    // The current runtime's canvases whose objects are active and which are enabled, in the order they were
    // enabled.
    static const std::vector<Canvas*>& Enabled();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Listing<Canvas> listing_;
};

} // namespace engine
