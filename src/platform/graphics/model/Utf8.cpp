/*
 * Decodes one code point per call: the lead byte fixes the length and the smallest legal value,
 * and each continuation byte adds six bits.
 */
#include "platform/graphics/model/Utf8.h"

namespace engine::gfx {

char32_t Utf8::Next(std::string_view text, std::size_t& pos) {
    const auto b0 = static_cast<unsigned char>(text[pos]);
    if (b0 < 0x80) {
        ++pos;
        return b0;
    }
    int extra = 0;
    char32_t cp = 0;
    char32_t min = 0;
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        cp = b0 & 0x1F;
        min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        cp = b0 & 0x0F;
        min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        cp = b0 & 0x07;
        min = 0x10000;
    } else {
        ++pos; // continuation byte without a lead, or 0xF8..0xFF
        return kReplacement;
    }
    std::size_t p = pos + 1;
    for (int i = 0; i < extra; ++i, ++p) {
        if (p >= text.size() || (static_cast<unsigned char>(text[p]) & 0xC0) != 0x80) {
            pos = p; // resume at the byte that broke the sequence
            return kReplacement;
        }
        cp = (cp << 6) | (static_cast<unsigned char>(text[p]) & 0x3F);
    }
    pos = p;
    // Overlong forms pass the bit tests and are caught here: C0 80 gives cp 0, below min 0x80. pos
    // is already past the whole sequence, so it yields one replacement.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacement;
    return cp;
}

} // namespace engine::gfx
