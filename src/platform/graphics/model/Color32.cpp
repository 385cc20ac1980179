/*
 * Converts colours between bytes and floats, with 255 matching 1.0; a component of 0.5 becomes
 * 127.5 and rounds to 128, which converts back to about 0.502.
 */
#include "platform/graphics/model/Color32.h"

#include <algorithm>
#include <cmath>

namespace engine::gfx {

namespace {
std::uint8_t ToByte(float v) {
    if (!(v > 0.0f)) return 0; // also catches NaN
    return static_cast<std::uint8_t>(std::lround(std::min(v, 1.0f) * 255.0f));
}
} // namespace

Color32 Color32::FromFloat(const glm::vec4& c) {
    return Color32{ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

glm::vec4 Color32::ToFloat() const {
    return glm::vec4(r, g, b, a) / 255.0f;
}

} // namespace engine::gfx
