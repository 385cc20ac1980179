#include "platform/ui/UiRenderer.h"

#include <exception>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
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
    if (font_ || fontFailed_) return font_.get();
    try {
        auto f = std::make_unique<gfx::Font>(gfx::Font::Load(fontPath_));
        f->Upload(device_);
        font_ = std::move(f);
    } catch (const std::exception& e) {
        fontFailed_ = true;
        Log::Write(std::string("UI: text is not drawn, the font cannot be read: ") + e.what());
    }
    return font_.get();
}

void UiRenderer::Append(Runtime& rt, gfx::DrawList& list, glm::ivec2 screenSize) {
    const glm::vec2 screen(screenSize);
    list.SetViewProjection(glm::ortho(0.0f, screen.x, 0.0f, screen.y, -1.0f, 1.0f));
    layout_.Build(&rt, screen);
    UiDrawContext ctx{list, textures_, nullptr};
    for (const UiLayout::Element& e : layout_.elements()) {
        if (!(e.alpha > 0.0f)) continue;
        if (!ctx.font && dynamic_cast<const Text*>(e.graphic)) ctx.font = font();
        e.graphic->Draw(ctx, e);
    }
}

} // namespace engine
