#pragma once
// An 8-bit RGBA colour as stored in vertices: four bytes, no padding, so a vertex stays small
// and the GPU reads it as a normalised attribute.
#include <cstdint>

#include <glm/vec4.hpp>

namespace engine::gfx {

struct Color32 {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    std::uint8_t a = 255;

    // Components are clamped to [0, 1] and rounded to the nearest byte.
    static Color32 FromFloat(const glm::vec4& c);
    glm::vec4 ToFloat() const;

    friend bool operator==(const Color32&, const Color32&) = default;
};

} // namespace engine::gfx
