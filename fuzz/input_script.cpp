// The pointer-script reader (tests, demos, replays): any bytes are a script or a ContentError naming the
// line.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/ContentError.h"
#include "platform/input/model/ScriptedInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        engine::ScriptedInput::Parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz.input");
    } catch (const engine::ContentError&) {
    }
    return 0;
}
