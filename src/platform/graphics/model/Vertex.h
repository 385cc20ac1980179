#pragma once
// One vertex of the draw list: position in 3D, texture coordinate (origin bottom-left of the
// picture) and an 8-bit colour that multiplies the texture.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/graphics/model/Color32.h"

namespace engine::gfx {

struct Vertex {
    glm::vec3 position{0.0f};
    glm::vec2 uv{0.0f};
    Color32 color{};
};

static_assert(sizeof(Vertex) == 24, "vertices are uploaded as they are laid out in memory");

} // namespace engine::gfx
