// Fonts: any bytes are checked and baked, or refused with a ContentError; stb_truetype (compiled from its
// header with the sanitizers) only ever reads a file the checks let through.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/core/ContentError.h"
#include "platform/graphics/model/Font.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        engine::gfx::Font::FromBytes(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.ttf");
    } catch (const engine::ContentError&) {
    }
    return 0;
}
