#include "platform/graphics/model/BlitShader.h"

#include <array>
#include <deque>
#include <regex>
#include <stdexcept>
#include <vector>

namespace engine::gfx {

namespace {
constexpr std::array<std::string_view, 0> kCopyParams{};
constexpr std::array<std::string_view, 1> kKawaseParams{"_offset"};
constexpr std::size_t kBuiltIn = 2;

struct Registered {
    std::string name;
    std::string source;
    std::vector<std::string> floats;
    std::vector<std::string_view> floatViews; // into `floats`
    std::uint32_t revision = 0;
};
// A deque keeps entries in place, so names and views handed out stay valid.
std::deque<Registered>& Shaders() {
    static std::deque<Registered> shaders;
    return shaders;
}
const Registered* Get(BlitShaderId id) {
    const auto i = static_cast<std::size_t>(id);
    if (i < kBuiltIn || i - kBuiltIn >= Shaders().size()) return nullptr;
    return &Shaders()[i - kBuiltIn];
}
} // namespace

std::optional<BlitShaderId> BlitShader::Find(std::string_view name) {
    if (name == "copy") return BlitShaderId::Copy;
    if (name == "kawase") return BlitShaderId::Kawase;
    const auto& all = Shaders();
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i].name == name) return static_cast<BlitShaderId>(kBuiltIn + i);
    return std::nullopt;
}

std::string_view BlitShader::Name(BlitShaderId id) {
    switch (id) {
    case BlitShaderId::Copy:
        return "copy";
    case BlitShaderId::Kawase:
        return "kawase";
    }
    if (const Registered* r = Get(id)) return r->name;
    return "?";
}

std::span<const std::string_view> BlitShader::FloatParams(BlitShaderId id) {
    switch (id) {
    case BlitShaderId::Copy:
        return kCopyParams;
    case BlitShaderId::Kawase:
        return kKawaseParams;
    }
    if (const Registered* r = Get(id)) return r->floatViews;
    return {};
}

BlitShaderId BlitShader::Register(const std::string& name, const std::string& source) {
    auto fail = [&](const std::string& why) { throw std::invalid_argument("shader '" + name + "': " + why); };
    if (name == "copy" || name == "kawase") fail("the name of a built-in shader");
    // Comments would hide or fake declarations; strip them before looking.
    const std::string code = std::regex_replace(source, std::regex(R"(//[^\n]*|/\*[\s\S]*?\*/)"), " ");
    const std::size_t first = code.find_first_not_of(" \t\r\n");
    if (first == std::string::npos || code.compare(first, 15, "#version 300 es") != 0)
        fail("must start with \"#version 300 es\" (GLSL ES 3.00, for GLES 3.0 and WebGL 2)");
    if (!std::regex_search(code,
                           std::regex(R"(uniform\s+(lowp\s+|mediump\s+|highp\s+)?sampler2D\s+_MainTex\s*;)")))
        fail("declares no \"uniform sampler2D _MainTex;\" to read the copy's source from");
    if (!std::regex_search(code, std::regex(R"(out\s+(lowp\s+|mediump\s+|highp\s+)?vec4\s+fragColor\s*;)")))
        fail("declares no \"out vec4 fragColor;\"");
    std::vector<std::string> floats;
    const std::regex floatDecl(
        R"(uniform\s+(lowp\s+|mediump\s+|highp\s+)?float\s+([A-Za-z_][A-Za-z0-9_]*)\s*;)");
    for (auto it = std::sregex_iterator(code.begin(), code.end(), floatDecl); it != std::sregex_iterator();
         ++it)
        floats.push_back((*it)[2].str());
    if (floats.size() > MaxFloatParams)
        fail("reads " + std::to_string(floats.size()) + " floats; a copy passes at most " +
             std::to_string(MaxFloatParams));

    auto& all = Shaders();
    Registered* r = nullptr;
    if (auto existing = Find(name)) r = &all[static_cast<std::size_t>(*existing) - kBuiltIn];
    if (!r) {
        if (kBuiltIn + all.size() > 255) fail("too many shaders");
        all.emplace_back();
        r = &all.back();
        r->name = name;
    } else if (r->source == source) {
        return *Find(name);
    }
    r->source = source;
    r->floats = std::move(floats);
    r->floatViews.assign(r->floats.begin(), r->floats.end());
    ++r->revision;
    return *Find(name);
}

const std::string* BlitShader::FragmentSource(BlitShaderId id) {
    const Registered* r = Get(id);
    return r ? &r->source : nullptr;
}

std::uint32_t BlitShader::Revision(BlitShaderId id) {
    const Registered* r = Get(id);
    return r ? r->revision : 0;
}

} // namespace engine::gfx
