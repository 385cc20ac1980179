#pragma once
// Text lengths and cuts counted in 16-bit text units, the way the game's dialogue scripts count them
// (a typewriter shows "the first n units"). Strings stay UTF-8 in memory; only the counting is UTF-16.
//
// A character outside the basic plane (an emoji, U+1F600) is two units. A cut that falls between the two
// units of such a pair does not show half a character: the prefix stops before the pair, so the
// character appears only once both of its units are reached. Malformed UTF-8 counts one unit per
// replacement character, exactly as the screen shows it, and its bytes are kept as they were.
#include <string>
#include <string_view>

namespace engine {

// Number of 16-bit units of `utf8`.
int Utf16Length(std::string_view utf8);

// The longest prefix of `utf8` that is at most `units` 16-bit units long and does not end inside a
// character; n <= 0 gives "", n >= the length gives the whole text.
std::string Utf16Prefix(std::string_view utf8, int units);
// The same prefix as a view into `utf8` (a typewriter assigns it into the text it already has).
std::string_view Utf16PrefixView(std::string_view utf8, int units);

} // namespace engine
