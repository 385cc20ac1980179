#pragma once
// What a graphic needs to append itself to a frame's draw list.
#include <glm/vec2.hpp>

#include "platform/graphics/model/DrawList.h"

namespace engine {

namespace gfx {
class Font;
}
class RenderPipeline;
class TextureCache;

struct UiDrawContext {
    gfx::DrawList& list;
    TextureCache& textures;
    const gfx::Font* font = nullptr;    // null when no font could be loaded: text is not drawn
    RenderPipeline* pipeline = nullptr; // global textures and material textures; null draws without them
    glm::vec2 screenSize{0.0f};
};

} // namespace engine
