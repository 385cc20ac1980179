#pragma once
// [SECTION] FontCheck: a TrueType file checked before stb_truetype reads it.
//
// stb_truetype trusts its file: every offset, count and index in it is followed as it stands, so a damaged
// font reads outside the file, recurses without end or packs a glyph box of any size. Before a font is
// baked, this walks every part of the file that the bake reads - the table directory, the header, metrics
// and glyph index tables, the character map subtable stb picks and its lookup of each character baked,
// and each glyph those characters reach (the missing-glyph outline included, and the parts of composite
// glyphs) - and checks that every read stays inside its table, every index inside its range, and every
// outline inside its box. A font that passes can be baked; one that does not is refused with the reason.
//
// Only TrueType outlines (the glyf table) are read; fonts with PostScript outlines (CFF) are refused.
#include <span>
#include <string>
#include <string_view>

namespace engine::gfx {

// Limits on what one glyph may hold. A glyph's box is at most kMaxGlyphBoxEm times the font's ascent to
// descent on each side, so a baked glyph is a few hundred pixels at most; an outline has at most
// kMaxGlyphPoints points, its composite parts expanded, and parts go kMaxComponentDepth levels deep at most.
// DejaVu Sans's baked glyphs reach 0.87, 85 points and one level.
inline constexpr int kMaxGlyphBoxEm = 4;
inline constexpr int kMaxGlyphPoints = 16384;
inline constexpr int kMaxComponentDepth = 8;

// Checks `file` (the whole font file) for a bake of `codepoints`; returns an empty text when it may be
// baked, else what is wrong with it.
std::string CheckTrueType(std::string_view file, std::span<const char32_t> codepoints);

} // namespace engine::gfx
