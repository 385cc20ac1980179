// The JSON reader every content file goes through: any bytes are a document or a ContentError.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/core/ContentError.h"
#include "platform/serialize/JsonReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        engine::ParseJson(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json");
    } catch (const engine::ContentError&) {
    }
    return 0;
}
