#pragma once
// The built-in full-screen shaders a copy can run through, found by name. Each reads the
// copy's source texture; the float parameters it reads are listed here so a misspelt name is
// caught where the draw list is built, not as a silently ignored uniform on the GPU.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace engine::gfx {

enum class BlitShaderId : std::uint8_t {
    Copy,   // "copy": the source as it is
    Kawase, // "kawase": mean of four diagonal taps at (_offset + 0.5) texels
};

class BlitShader {
public:
    static std::optional<BlitShaderId> Find(std::string_view name);
    static std::string_view Name(BlitShaderId id);
    // Float parameters the shader reads; every one must be given on each copy.
    static std::span<const std::string_view> FloatParams(BlitShaderId id);
};

} // namespace engine::gfx
