#pragma once
// A forgiving UTF-8 decoder for text shown on screen: every malformed sequence (stray
// continuation byte, truncated sequence, overlong form, surrogate, value past U+10FFFF)
// decodes to U+FFFD and consumes at least one byte, so bad text never stalls or crashes.
#include <cstddef>
#include <string_view>

namespace engine::gfx {

class Utf8 {
public:
    static constexpr char32_t kReplacement = 0xFFFD;
    // Decodes the code point at `pos` and advances `pos` past it. pos must be < text.size().
    static char32_t Next(std::string_view text, std::size_t& pos);
};

} // namespace engine::gfx
