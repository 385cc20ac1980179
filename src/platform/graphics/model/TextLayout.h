#pragma once
// The stages of laying a label out, each on its own so it can be checked alone:
//   Decode  UTF-8 into items (a glyph, a space or a line break, each with its pen advance)
//   Wrap    items into lines, greedily between words, inside a width
//   Place   each line's pen start on its baseline, for the box and the alignment
// Font::Draw emits a quad per glyph item of each placed line. The stages know nothing of the atlas
// beyond the slot numbers the font hands them, and work in the box's space, y up.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/graphics/model/Rect.h"
#include "platform/graphics/model/TextStyle.h"
#include "platform/graphics/model/Utf8.h"

namespace engine::gfx {

struct TextItem {
    enum class Kind : std::uint8_t { Glyph, Space, Break };
    Kind kind = Kind::Glyph;
    int slot = -1;        // the font's atlas slot, for a Glyph
    float advance = 0.0f; // how far the pen moves past it
};

struct TextLine {
    std::size_t begin = 0; // items [begin, end); the spaces a wrap broke at belong to no line
    std::size_t end = 0;
    float width = 0.0f; // up to the end of its last word: trailing spaces do not count
    glm::vec2 pen{};    // after Place: where the first item starts, on the baseline
};

namespace text_layout {

// '\n' is a break, '\t' a space four spaces wide, '\r' and other control characters are dropped, and a
// malformed byte decodes as U+FFFD. `itemOf(codepoint)` gives the item of any other code point (the font
// answers with its fallback glyph for what it lacks, or false to drop it): bool itemOf(char32_t, TextItem&).
template <class ItemOf>
void Decode(std::string_view utf8, float spaceAdvance, ItemOf&& itemOf, std::vector<TextItem>& items) {
    items.clear();
    for (std::size_t pos = 0; pos < utf8.size();) {
        const char32_t cp = Utf8::Next(utf8, pos);
        if (cp == U'\n') {
            items.push_back({TextItem::Kind::Break, -1, 0.0f});
        } else if (cp == U'\t') {
            items.push_back({TextItem::Kind::Space, -1, 4.0f * spaceAdvance});
        } else if (cp >= 0x20) {
            TextItem item;
            if (itemOf(cp, item)) items.push_back(item);
        }
    }
}

// Greedy word wrap: a line breaks before the word that would cross `maxWidth`, and the spaces before that
// word go with the break. A word wider than the width stays whole on a line of its own (the text overflows);
// leading spaces never make an empty line. No wrapping when `maxWidth` is not positive. Empty text is one
// empty line.
void Wrap(const std::vector<TextItem>& items, float maxWidth, std::vector<TextLine>& lines);

// The block's extent: widest line, and lines x lineHeight. Quads are left to whoever emits them.
TextMetrics Measure(const std::vector<TextLine>& lines, float lineHeight);

// Sets each line's pen: the box's left edge, or centred or right-aligned by the line's own width; the first
// baseline `ascent` below the block's top, which hangs from the box's top, is centred in it or rests on its
// bottom; the next baselines `lineHeight` apart.
void Place(std::vector<TextLine>& lines, const Rect& box, HorizontalAlign horizontal, VerticalAlign vertical,
           float lineHeight, float ascent);

} // namespace text_layout
} // namespace engine::gfx
