#pragma once
// UiRenderer: draws the interface. The render pipeline calls Append once per frame at its UI stage:
// every active, enabled root canvas's graphics go into the draw list in draw order (see UiLayout),
// images with their fill and sprite, text through gfx::Font, each with the opacity of its canvas groups.
//
// Screen space, pixels, origin bottom-left like input: Append sets the list's view-projection to that
// and leaves it set. Sprites are loaded into the device on first use (TextureCache); the font is read
// from `fontPath` on the first label (a font that cannot be read is logged once and text is skipped).
// The device must outlive the renderer, which unloads its textures when it goes.
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/graphics/model/DrawList.h"
#include "platform/graphics/model/Font.h"
#include "platform/ui/TextureCache.h"
#include "platform/ui/UiLayout.h"

namespace engine {

class Runtime;

class UiRenderer {
public:
    explicit UiRenderer(gfx::Device& device, std::string fontPath = gfx::Font::DefaultPath());
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    void Append(Runtime& rt, gfx::DrawList& list, glm::ivec2 screenSize);

    TextureCache& textures() { return textures_; }
    // The font, loading it if needed; null if it cannot be read.
    const gfx::Font* font();
    const UiLayout& layout() const { return layout_; }

private:
    gfx::Device& device_;
    std::string fontPath_;
    std::unique_ptr<gfx::Font> font_;
    bool fontFailed_ = false;
    TextureCache textures_;
    UiLayout layout_;
};

} // namespace engine
