/*
 * Lays the interface out and appends it to a draw list, in one pass or split between a camera's
 * image and the screen. Both passes rebuild the same layout_ and share Draw, which picks the
 * elements belonging to its pass. cameraDrawn_ carries the camera from the first pass to the
 * second, so AppendCameraCanvases has to run before Append within a frame.
 */
#include "platform/ui/UiRenderer.h"

#include <exception>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/graphics/scene/Camera.h"
#include "platform/graphics/scene/RenderPipeline.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiDrawContext.h"

namespace engine {

UiRenderer::UiRenderer(gfx::Device& device, std::string fontPath)
    : device_(device), fontPath_(std::move(fontPath)), textures_(device) {}

UiRenderer::~UiRenderer() {
    if (font_) font_->Unload(device_);
}

const gfx::Font* UiRenderer::font() {
    // Either outcome is remembered, so a font that failed to load is not read again for every
    // label.
    if (font_ || fontFailed_) return font_.get();
    try {
        auto f = std::make_unique<gfx::Font>(gfx::Font::Load(fontPath_));
        f->Upload(device_);
        // Kept only after the upload has succeeded; if loading or uploading throws, font_ stays
        // null.
        font_ = std::move(f);
    } catch (const std::exception& e) {
        fontFailed_ = true;
        Log::Write(std::string("UI: text is not drawn, the font cannot be read: ") + e.what());
    }
    return font_.get();
}

void UiRenderer::Append(Runtime& rt, gfx::DrawList& list, glm::ivec2 screenSize) {
    // Taken and cleared at once, so a later frame without a camera pass draws all canvases here
    // again.
    const Camera* drawn = cameraDrawn_;
    cameraDrawn_ = nullptr;
    layout_.Build(&rt, glm::vec2(screenSize));
    Draw(list, screenSize, drawn, false);
}

void UiRenderer::AppendCameraCanvases(Runtime& rt, gfx::DrawList& list, glm::ivec2 screenSize,
                                      const Camera& camera) {
    layout_.Build(&rt, glm::vec2(screenSize));
    Draw(list, screenSize, &camera, true);
    cameraDrawn_ = &camera;
}

void UiRenderer::Attach(RenderPipeline& pipeline, Runtime& rt) {
    // The drawers keep this pointer and the renderer's own, so the runtime too must outlive their
    // use by the pipeline.
    Runtime* runtime = &rt;
    pipeline.SetUiDrawer(
        [this, runtime](gfx::DrawList& list, glm::ivec2 screen) { Append(*runtime, list, screen); });
    pipeline.SetCameraUiDrawer([this, runtime](gfx::DrawList& list, glm::ivec2 screen, const Camera& camera) {
        AppendCameraCanvases(*runtime, list, screen, camera);
    });
}

void UiRenderer::Draw(gfx::DrawList& list, glm::ivec2 screenSize, const Camera* camera, bool drawThrough) {
    const glm::vec2 screen(screenSize);
    list.SetViewProjection(glm::ortho(0.0f, screen.x, 0.0f, screen.y, -1.0f, 1.0f));
    UiDrawContext ctx{list, textures_, nullptr, RenderPipeline::Current(), screen};
    for (const UiLayout::Element& e : layout_.elements()) {
        if (!(e.alpha > 0.0f)) continue;
        // With a null camera this is false for every element, so Append without a camera pass
        // skips none of them here.
        const bool through = camera && e.canvas && e.canvas->RenderCamera() == camera;
        if (through != drawThrough) continue;
        // The font is fetched only when a visible label comes up in this pass, so an interface
        // without text never loads it.
        if (!ctx.font && dynamic_cast<const Text*>(e.graphic)) ctx.font = font();
        e.graphic->Draw(ctx, e);
    }
}

} // namespace engine
