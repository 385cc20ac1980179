#pragma once
// What a draw samples: a texture the device loaded (by id, 0 = plain white) or the colour of
// a temporary render target requested in the same frame. Both live in one small value so
// a blurred target can be used by later draws exactly like an image.
#include <cstdint>

namespace engine::gfx {

using TextureId = std::uint32_t;    // owned by the device; 0 is the built-in white texture
using TargetHandle = std::uint32_t; // 0 is the screen; others come from DrawList::RequestTarget

struct TextureRef {
    enum class Kind : std::uint8_t { Texture, Target };
    Kind kind = Kind::Texture;
    std::uint32_t id = 0;

    static constexpr TextureRef White() { return {}; }
    static constexpr TextureRef Texture(TextureId id) { return {Kind::Texture, id}; }
    static constexpr TextureRef Target(TargetHandle target) { return {Kind::Target, target}; }

    friend bool operator==(const TextureRef&, const TextureRef&) = default;
};

} // namespace engine::gfx
