#pragma once
// What a graphic needs to append itself to a frame's draw list.
#include "platform/graphics/model/DrawList.h"

namespace engine {

namespace gfx {
class Font;
}
class TextureCache;

struct UiDrawContext {
    gfx::DrawList& list;
    TextureCache& textures;
    const gfx::Font* font = nullptr; // null when no font could be loaded: text is not drawn
};

} // namespace engine
