#pragma once
// How a text label is laid out inside its box.
#include "platform/graphics/model/Color32.h"

namespace engine::gfx {

enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Upper, Middle, Lower };

struct TextStyle {
    float size = 32.0f; // pixel height of a line's ascent-to-descent, as fonts are sized
    Color32 color{};
    HorizontalAlign horizontal = HorizontalAlign::Left;
    VerticalAlign vertical = VerticalAlign::Upper;
    bool wrap = true;         // break lines between words to stay inside the box width
    float lineSpacing = 1.0f; // multiplies the font's line height
};

// What a layout produced. Text may overflow its box (a word wider than the box stays whole,
// more lines than fit run past the bottom); size reports the real extent.
struct TextMetrics {
    float width = 0.0f;  // widest line
    float height = 0.0f; // lines x line height
    int lines = 0;
    int quads = 0; // glyph quads appended (spaces draw none)
};

} // namespace engine::gfx
