/*
 * Flattens a message to one line before std::runtime_error stores it, so what() holds no line
 * breaks.
 */
#include "platform/graphics/gles/GlesError.h"

namespace engine::gfx {

namespace {
std::string OneLine(std::string s) {
    // Trailing breaks go first, so "a\n" gives "a", not "a | ".
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' '))
        s.pop_back();
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        if (c == '\r') continue;
        if (c == '\n') {
            out += " | ";
        } else {
            out += c;
        }
    }
    return out;
}
} // namespace

GlesError::GlesError(const std::string& message) : std::runtime_error(OneLine(message)) {}

} // namespace engine::gfx
