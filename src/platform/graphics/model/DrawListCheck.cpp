/*
 * Walks a finished list once and throws at the first index, texture or draw range that does not
 * hold. Render targets are passed over here, since DrawList checks their handles as it is built.
 */
#include "platform/graphics/model/DrawListCheck.h"

#include "platform/core/ContentError.h"
#include <stdexcept>
#include <string>

namespace engine::gfx {

void DrawListCheck::Validate(const DrawList& list, const Device& device) {
    const auto vertexCount = list.Vertices().size();
    for (std::uint32_t index : list.Indices()) {
        if (index >= vertexCount) {
            throw UsageError("draw list index " + std::to_string(index) + " is past its " +
                             std::to_string(vertexCount) + " vertices");
        }
    }
    for (const DrawCommand& c : list.Commands()) {
        if (c.type != CommandType::Draw && c.type != CommandType::Blit) continue;
        if (c.texture.kind == TextureRef::Kind::Texture && !device.HasTexture(c.texture.id)) {
            throw UsageError("draw list samples texture " + std::to_string(c.texture.id) +
                             ", which is not loaded on this device");
        }
        // The sum is widened first, because in 32 bits a first index of 4294967295 plus 3 would
        // wrap to 2 and pass.
        if (c.type == CommandType::Draw &&
            static_cast<std::size_t>(c.firstIndex) + c.indexCount > list.Indices().size()) {
            throw UsageError("draw command reaches past the index array");
        }
    }
}

} // namespace engine::gfx
