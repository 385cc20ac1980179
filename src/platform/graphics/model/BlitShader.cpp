#include "platform/graphics/model/BlitShader.h"

#include <array>

namespace engine::gfx {

namespace {
constexpr std::array<std::string_view, 0> kCopyParams{};
constexpr std::array<std::string_view, 1> kKawaseParams{"_offset"};
} // namespace

std::optional<BlitShaderId> BlitShader::Find(std::string_view name) {
    if (name == "copy") return BlitShaderId::Copy;
    if (name == "kawase") return BlitShaderId::Kawase;
    return std::nullopt;
}

std::string_view BlitShader::Name(BlitShaderId id) {
    switch (id) {
    case BlitShaderId::Copy: return "copy";
    case BlitShaderId::Kawase: return "kawase";
    }
    return "?";
}

std::span<const std::string_view> BlitShader::FloatParams(BlitShaderId id) {
    switch (id) {
    case BlitShaderId::Copy: return kCopyParams;
    case BlitShaderId::Kawase: return kKawaseParams;
    }
    return {};
}

} // namespace engine::gfx
