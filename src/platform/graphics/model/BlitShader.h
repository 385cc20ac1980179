#pragma once
// The full-screen shaders a copy can run through, found by name. Each reads the copy's source texture;
// the float parameters it reads are listed here so a misspelt name is caught where the draw list is
// built, not as a silently ignored uniform on the GPU.
//
// Two are built in ("copy", "kawase"). Content adds its own: a GLSL ES 3.00 fragment shader (it works on
// GLES 3.0 and WebGL 2) registered under its resource path. It gets `in vec2 vUv` (0..1 over the target),
// `uniform sampler2D _MainTex` (the copy's source), `uniform vec2 _MainTex_TexelSize` (one texel in uv)
// and writes `out vec4 fragColor`; each `uniform float` it declares is a float parameter (at most three),
// filled from the copy's material or the global floats. Devices compile it on first use.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace engine::gfx {

enum class BlitShaderId : std::uint8_t {
    Copy,   // "copy": the source as it is
    Kawase, // "kawase": mean of four diagonal taps at (_offset + 0.5) texels
    // registered shaders follow
};

class BlitShader {
public:
    static constexpr std::size_t MaxFloatParams = 3;

    static std::optional<BlitShaderId> Find(std::string_view name);
    static std::string_view Name(BlitShaderId id);
    // Float parameters the shader reads; every one must be given on each copy.
    static std::span<const std::string_view> FloatParams(BlitShaderId id);

    // Registers (or, under a name already registered, replaces) a content shader. Throws
    // std::invalid_argument naming the shader when it cannot be one: a built-in name, no `_MainTex`, no
    // `fragColor`, more than MaxFloatParams floats, or too many shaders.
    static BlitShaderId Register(const std::string& name, const std::string& fragmentSource);
    // The fragment source of a registered shader; null for a built-in one.
    static const std::string* FragmentSource(BlitShaderId id);
    // Grows each time the shader's source is replaced, so a device knows to compile it again.
    static std::uint32_t Revision(BlitShaderId id);
    // The vertex shader of every copy (GLSL ES 3.00): one triangle over the target, `out vec2 vUv` 0..1.
    static const char* VertexSource();
};

} // namespace engine::gfx
