// The layout stages on their own, with a made-up font whose letters are 10 wide and spaces 5, so every
// width and position is exact.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/graphics/model/TextLayout.h"

using namespace engine::gfx;
namespace tl = engine::gfx::text_layout;

namespace {

constexpr float kLetter = 10.0f, kSpace = 5.0f;

// ASCII only: the slot is the character itself.
bool MonoItem(char32_t cp, TextItem& item) {
    item = {cp == U' ' ? TextItem::Kind::Space : TextItem::Kind::Glyph, static_cast<int>(cp),
            cp == U' ' ? kSpace : kLetter};
    return true;
}

std::vector<TextItem> Items(const std::string& text) {
    std::vector<TextItem> items;
    tl::Decode(text, kSpace, MonoItem, items);
    return items;
}

// The characters of each line.
std::vector<std::string> Texts(const std::vector<TextItem>& items, const std::vector<TextLine>& lines) {
    std::vector<std::string> out;
    for (const TextLine& l : lines) {
        std::string s;
        for (std::size_t k = l.begin; k < l.end; ++k)
            s += items[k].slot >= 0 ? static_cast<char>(items[k].slot) : '\t'; // a tab has no slot
        out.push_back(s);
    }
    return out;
}

} // namespace

TEST(TextLayoutDecode, BreaksTabsControlsAndBadBytes) {
    std::vector<TextItem> items;
    tl::Decode(
        "a\xFF\r\x01\n\t#\xC3\xA9", kSpace,
        [](char32_t cp, TextItem& item) {
            if (cp == U'#') return false;
            item = {TextItem::Kind::Glyph, static_cast<int>(cp), 1.0f};
            return true;
        },
        items);
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[0].slot, 'a');
    EXPECT_EQ(items[1].slot, 0xFFFD) << "a stray byte is shown as the replacement character";
    EXPECT_EQ(items[2].kind, TextItem::Kind::Break) << "'\\r' and other control characters are dropped";
    EXPECT_EQ(items[3].kind, TextItem::Kind::Space);
    EXPECT_FLOAT_EQ(items[3].advance, 4 * kSpace);
    EXPECT_EQ(items[4].slot, 0xE9);
}

TEST(TextLayoutWrap, BreaksBetweenWordsAndMeasuresToTheLastWord) {
    const struct {
        const char* text;
        float width; // 0: no wrapping
        std::vector<std::string> lines;
        std::vector<float> widths;
    } cases[] = {
        {"aa bb cc", 60, {"aa bb", "cc"}, {45, 20}}, // "aa bb cc" is 70 wide; "aa bb c" just fits
        {"aa bb cc", 70, {"aa bb cc"}, {70}},
        {"aa bb cc", 0, {"aa bb cc"}, {70}},
        {"a incomprehensible b", 50, {"a", "incomprehensible", "b"}, {10, 160, 10}}, // too long: whole, alone
        {"incomprehensible", 50, {"incomprehensible"}, {160}},
        {"ab    cd", 30, {"ab", "cd"}, {20, 20}}, // the break takes every space before the word
        {"ab   ", 100, {"ab   "}, {20}},          // trailing spaces are not measured
        {"   abcdef", 30, {"   abcdef"}, {75}},   // leading spaces alone never make a line
        {"   ab cd", 40, {"   ab", "cd"}, {35, 20}},
        {"ab\tcd", 50, {"ab", "cd"}, {20, 20}}, // a tab is four spaces and a place to break
        {"ab\n\ncd ", 0, {"ab", "", "cd "}, {20, 0, 20}},
        {"ab \nc", 100, {"ab ", "c"}, {20, 10}},
        {"", 100, {""}, {0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::vector<TextItem> items = Items(c.text);
        std::vector<TextLine> lines;
        tl::Wrap(items, c.width, lines);
        EXPECT_EQ(Texts(items, lines), c.lines);
        std::vector<float> widths;
        for (const TextLine& l : lines)
            widths.push_back(l.width);
        EXPECT_EQ(widths, c.widths);
    }
}

TEST(TextLayoutPlace, EachLineIsAlignedByItsOwnWidth) {
    // "aa bb" (45), "cc" (20): the last line is the narrow one.
    const std::vector<TextItem> items = Items("aa bb cc");
    std::vector<TextLine> lines;
    tl::Wrap(items, 60, lines);
    ASSERT_EQ(lines.size(), 2u);
    const TextMetrics m = tl::Measure(lines, 50);
    EXPECT_EQ(m.lines, 2);
    EXPECT_FLOAT_EQ(m.width, 45);
    EXPECT_FLOAT_EQ(m.height, 100);

    const Rect box{100, 200, 300, 400}; // top at 600
    const float lineHeight = 50, ascent = 40;
    const struct {
        HorizontalAlign h;
        VerticalAlign v;
        float left[2]; // each line's pen start
        float firstBaseline;
    } cases[] = {
        {HorizontalAlign::Left, VerticalAlign::Upper, {100, 100}, 600 - 40},
        {HorizontalAlign::Center,
         VerticalAlign::Middle,
         {227.5f, 240},
         600 - 150 - 40},                                                           // block 100 high, centred
        {HorizontalAlign::Right, VerticalAlign::Lower, {355, 380}, 200 + 100 - 40}, // rests on the bottom
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.h));
        tl::Place(lines, box, c.h, c.v, lineHeight, ascent);
        for (std::size_t l = 0; l < lines.size(); ++l) {
            EXPECT_FLOAT_EQ(lines[l].pen.x, c.left[l]) << "line " << l;
            EXPECT_FLOAT_EQ(lines[l].pen.y, c.firstBaseline - lineHeight * static_cast<float>(l))
                << "line " << l;
        }
    }
}
