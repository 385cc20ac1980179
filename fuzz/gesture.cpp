// The gesture template reader: any bytes are a normalised template or a TemplateError.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/recognizer/TemplateError.h"
#include "platform/recognizer/TemplateReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        engine::recognizer::TemplateReader::ReadData(
            std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.xml");
    } catch (const engine::recognizer::TemplateError&) {
    }
    return 0;
}
