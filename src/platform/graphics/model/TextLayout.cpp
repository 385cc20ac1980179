#include "platform/graphics/model/TextLayout.h"

#include <algorithm>

namespace engine::gfx::text_layout {

void Wrap(const std::vector<TextItem>& items, float maxWidth, std::vector<TextLine>& lines) {
    using Kind = TextItem::Kind;
    lines.clear();
    const bool wrap = maxWidth > 0.0f;
    const std::size_t n = items.size();
    // Where the current line stands; a new line starts from a fresh one. Plain locals rather than state a
    // helper captures, so the pen stays in a register.
    struct Progress {
        float width = 0.0f;        // up to the last word end
        float pen = 0.0f;          // including trailing spaces
        std::size_t lastBreak = 0; // index after the last space run, 0 = none in this line
        float widthAtBreak = 0.0f;
    } at;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < n;) {
        const TextItem& item = items[i];
        if (item.kind == Kind::Break) {
            lines.push_back(TextLine{lineStart, i, at.width, {}});
            lineStart = i + 1;
            at = Progress{};
            ++i;
            continue;
        }
        if (item.kind == Kind::Space) {
            at.pen += item.advance;
            ++i;
            if (i < n && items[i].kind != Kind::Space) {
                at.lastBreak = i;
                at.widthAtBreak = at.width;
            }
            continue;
        }
        const float next = at.pen + item.advance;
        // Break only after a word: leading spaces alone never make an empty line.
        if (wrap && next > maxWidth && at.lastBreak > lineStart && at.widthAtBreak > 0.0f) {
            // The current word starts the next line; the spaces before it end with this one.
            const std::size_t wordStart = at.lastBreak;
            std::size_t end = wordStart;
            while (end > lineStart && items[end - 1].kind == Kind::Space)
                --end;
            lines.push_back(TextLine{lineStart, end, at.widthAtBreak, {}});
            lineStart = wordStart;
            at = Progress{};
            i = wordStart;
            continue;
        }
        at.pen = next;
        at.width = next;
        ++i;
    }
    lines.push_back(TextLine{lineStart, n, at.width, {}});
}

TextMetrics Measure(const std::vector<TextLine>& lines, float lineHeight) {
    TextMetrics m;
    m.lines = static_cast<int>(lines.size());
    m.height = lineHeight * static_cast<float>(lines.size());
    for (const TextLine& line : lines)
        m.width = std::max(m.width, line.width);
    return m;
}

void Place(std::vector<TextLine>& lines, const Rect& box, HorizontalAlign horizontal, VerticalAlign vertical,
           float lineHeight, float ascent) {
    const float height = lineHeight * static_cast<float>(lines.size());
    float top = box.Top();
    if (vertical == VerticalAlign::Middle) top = box.Top() - 0.5f * (box.height - height);
    if (vertical == VerticalAlign::Lower) top = box.y + height;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        TextLine& line = lines[l];
        float x = box.x;
        if (horizontal == HorizontalAlign::Center) x += 0.5f * (box.width - line.width);
        if (horizontal == HorizontalAlign::Right) x += box.width - line.width;
        line.pen = {x, top - lineHeight * static_cast<float>(l) - ascent};
    }
}

} // namespace engine::gfx::text_layout
