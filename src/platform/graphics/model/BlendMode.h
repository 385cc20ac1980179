#pragma once
// How a draw or a copy combines with what the target already holds.
#include <cstdint>

namespace engine::gfx {

enum class BlendMode : std::uint8_t {
    Opaque,        // overwrite colour and alpha
    Alpha,         // straight alpha: src * a + dst * (1 - a)
    Premultiplied, // colour already multiplied by alpha: src + dst * (1 - a)
    Additive,      // src * a + dst (glows, sparks)
};

} // namespace engine::gfx
