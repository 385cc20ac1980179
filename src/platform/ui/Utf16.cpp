/*
 * Steps through UTF-8 text one character at a time and adds up 16-bit units, either to the end or
 * until a limit would be passed.
 */
#include "platform/ui/Utf16.h"

#include "platform/graphics/model/Utf8.h"

namespace engine {

namespace {
// The kReplacement test keeps a malformed sequence at one unit whatever that constant's value is.
int UnitsOf(char32_t cp) {
    return cp >= 0x10000 && cp != gfx::Utf8::kReplacement ? 2 : 1;
}
} // namespace

int Utf16Length(std::string_view utf8) {
    int n = 0;
    for (std::size_t pos = 0; pos < utf8.size();)
        n += UnitsOf(gfx::Utf8::Next(utf8, pos));
    return n;
}

// Copies the bytes, so the result may outlive the text behind `utf8`; the view may not.
std::string Utf16Prefix(std::string_view utf8, int units) {
    return std::string(Utf16PrefixView(utf8, units));
}

std::string_view Utf16PrefixView(std::string_view utf8, int units) {
    if (units <= 0) return {};
    int n = 0;
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        // Next moves the position it is given, so a copy goes ahead while pos stays after the last
        // accepted character. For "a" plus U+1F600 and units = 2, n is 1, 1 + 2 exceeds 2, and the
        // prefix is "a".
        std::size_t next = pos;
        const int u = UnitsOf(gfx::Utf8::Next(utf8, next));
        if (n + u > units) break; // the cut falls inside this character: leave it out whole
        n += u;
        pos = next;
    }
    return utf8.substr(0, pos);
}

} // namespace engine
