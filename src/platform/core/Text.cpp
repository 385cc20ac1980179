/*
 * Cuts at max bytes, then adds dots: 80 can give 83.
 */
#include "platform/core/Text.h"

namespace engine {

std::string Clip(std::string_view value, std::size_t max) {
    if (value.size() <= max) return std::string(value);
    return std::string(value.substr(0, max)) + "...";
}

} // namespace engine
