#pragma once
// UiRenderer: draws the interface. The render pipeline calls Append once per frame at its UI stage:
// every active, enabled root canvas's graphics go into the draw list in draw order (see UiLayout),
// images with their fill and sprite, text through gfx::Font, each with the opacity of its canvas groups.
//
// Screen space, pixels, origin bottom-left like input: Append sets the list's view-projection to that
// and leaves it set. Sprites are loaded into the device on first use (TextureCache); the font is read
// from `fontPath` on the first label (a font that cannot be read is logged once and text is skipped).
// The device must outlive the renderer, which unloads its textures when it goes.
//
// Attach installs the renderer on a pipeline in two parts: canvases drawn through the pipeline's camera
// go into the camera's image at the start of its transparent stage (AppendCameraCanvases), the rest at
// the UI stage on the screen (Append). Without Attach, Append draws every canvas at the UI stage.
// Images whose material samples a global texture (a published blur) find it through the pipeline.
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/graphics/model/DrawList.h"
#include "platform/graphics/model/Font.h"
#include "platform/ui/TextureCache.h"
#include "platform/ui/UiLayout.h"

namespace engine {

class Camera;
class RenderPipeline;
class Runtime;

class UiRenderer {
public:
    explicit UiRenderer(gfx::Device& device, std::string fontPath = gfx::Font::DefaultPath());
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Every canvas, or, after AppendCameraCanvases in this frame, the canvases it did not draw.
    void Append(Runtime& rt, gfx::DrawList& list, glm::ivec2 screenSize);
    // The canvases drawn through `camera`, into the list's current target.
    void AppendCameraCanvases(Runtime& rt, gfx::DrawList& list, glm::ivec2 screenSize, const Camera& camera);
    // Installs both drawers on the pipeline; the renderer must outlive the pipeline's frames.
    void Attach(RenderPipeline& pipeline, Runtime& rt);

    TextureCache& textures() { return textures_; }
    // The font, loading it if needed; null if it cannot be read.
    const gfx::Font* font();
    const UiLayout& layout() const { return layout_; }

private:
    // Draws the laid-out elements whose canvas is (drawThrough) or is not (!drawThrough) drawn through
    // `camera`.
    void Draw(gfx::DrawList& list, glm::ivec2 screenSize, const Camera* camera, bool drawThrough);

    gfx::Device& device_;
    std::string fontPath_;
    std::unique_ptr<gfx::Font> font_;
    bool fontFailed_ = false;
    TextureCache textures_;
    UiLayout layout_;
    const Camera* cameraDrawn_ = nullptr; // the camera whose canvases went into its image this frame
};

} // namespace engine
