// Pictures: any bytes are checked and decoded, or refused with a ContentError; the decoder (compiled from
// stb's headers with the sanitizers) only ever sees what the checks let through.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/core/ContentError.h"
#include "platform/graphics/model/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        // A small limit keeps each run quick; the checks are the same at any size.
        engine::gfx::Image::DecodePng(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.png",
                                      512);
    } catch (const engine::ContentError&) {
    }
    return 0;
}
