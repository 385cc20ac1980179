#pragma once
// One ordered step of a frame. A flat value (no heap) so a frame's commands live in one vector
// that keeps its capacity; variable-length data (matrices, names, copy parameters) sits in the
// draw list's side arrays and is reached through DrawList's accessors.
#include <cstdint>
#include <string_view>

#include <glm/vec4.hpp>

#include "platform/graphics/model/BlendMode.h"
#include "platform/graphics/model/BlitShader.h"
#include "platform/graphics/model/TextureRef.h"

namespace engine::gfx {

enum class CommandType : std::uint8_t {
    SetTarget,         // target
    Clear,             // color
    SetViewProjection, // index = matrix index
    Draw,              // texture, blend, firstIndex, indexCount
    Blit,              // texture = source, shader, blend, index/count = copy parameters
    Marker,            // index/count = name in the string arena
};

struct DrawCommand {
    CommandType type = CommandType::Marker;
    BlendMode blend = BlendMode::Opaque;
    BlitShaderId shader = BlitShaderId::Copy;
    TargetHandle target = 0;
    TextureRef texture{};
    glm::vec4 color{0.0f};
    std::uint32_t index = 0;
    std::uint32_t count = 0;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

// A named float handed to a copy's shader.
struct BlitParam {
    std::uint32_t nameOffset = 0;
    std::uint32_t nameLength = 0;
    float value = 0.0f;
};

// A float parameter as callers write it: {"_offset", 1.5f}.
struct ShaderFloat {
    std::string_view name;
    float value;
};

} // namespace engine::gfx
