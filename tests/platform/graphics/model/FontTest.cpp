/*
 * Exercises UTF-8 decoding, font loading, measuring and drawing without a GPU. The suite bakes one
 * font and shares it through a static pointer. Drawing tests upload it, or a copy of it, to a
 * NullDevice and then read vertices and commands back from a DrawList instead of looking at
 * pixels. Most measurements are compared with another measurement or with the line height, so they
 * hold without fixed glyph widths. A texture made by Upload lasts until Unload, so an upload to
 * the shared font has to be undone before the test ends.
 */
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/ContentError.h"
#include "platform/graphics/model/Font.h"
#include "platform/graphics/model/Utf8.h"
#include "platform/graphics/null/NullDevice.h"

using namespace engine::gfx;

namespace {

// One bake shared by the suite: baking takes a moment and the font never changes.
class FontTest : public ::testing::Test {
protected:
    // gtest runs this once before the first FontTest case and the teardown once after the last, so
    // the plain TEST cases above must not touch the pointer.
    static void SetUpTestSuite() { font_ = new Font(Font::Load()); }
    static void TearDownTestSuite() {
        delete font_;
        font_ = nullptr;
    }
    // Must be left without a texture between tests: DrawBeforeUploadIsAnError copies this font and
    // asserts that the copy's handle is 0.
    static Font* font_;
};
Font* FontTest::font_ = nullptr;

// Everything but the size keeps its default. The wrapping tests depend on that, since they expect
// lines to break without setting wrap themselves.
TextStyle Style(float size) {
    TextStyle s;
    s.size = size;
    return s;
}

// Starts inside out, so the first point replaces both corners. With no points lo stays above hi.
struct Bounds {
    glm::vec2 lo{1e30f}, hi{-1e30f};
};

Bounds BoundsOf(const DrawList& list) {
    Bounds b;
    for (const Vertex& v : list.Vertices()) {
        b.lo = glm::min(b.lo, glm::vec2(v.position));
        b.hi = glm::max(b.hi, glm::vec2(v.position));
    }
    return b;
}

} // namespace

TEST(Utf8, DecodesAndReplacesMalformedSequences) {
    struct Case {
        std::string bytes;
        std::u32string expected;
    };
    // Each malformed sequence must yield a single U+FFFD, not one per byte. The refused values
    // follow from the bits: C0 AF would spell 0x2F in two bytes, ED A0 80 gives D800, and F4 90 80
    // 80 gives 0x110000, one past the last code point.
    const std::vector<Case> cases = {
        {"A\xC3\xA9", U"A\u00E9"},
        {"\xE2\x82\xAC", U"\u20AC"},
        {"\xF0\x9F\x98\x80", U"\U0001F600"},
        {"\x80z", U"\uFFFDz"},           // stray continuation
        {"\xC3", U"\uFFFD"},             // truncated at the end
        {"\xE2\x82z", U"\uFFFDz"},       // truncated before a plain byte
        {"\xC0\xAF", U"\uFFFD"},         // overlong
        {"\xED\xA0\x80", U"\uFFFD"},     // surrogate
        {"\xF4\x90\x80\x80", U"\uFFFD"}, // past U+10FFFF
        {"\xFF", U"\uFFFD"},
    };
    for (const Case& c : cases) {
        std::u32string out;
        // Next moves pos forward itself, so the loop has no step of its own and ends only if
        // malformed input also consumes at least one byte.
        for (std::size_t pos = 0; pos < c.bytes.size();)
            out += Utf8::Next(c.bytes, pos);
        EXPECT_EQ(out, c.expected) << c.bytes;
    }
}

TEST(FontLoad, MissingFileNamesThePath) {
    // Caught by hand because EXPECT_THROW would check the type but not the message.
    try {
        Font::Load("/nonexistent/NoSuchFont.ttf");
        FAIL() << "expected an error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent/NoSuchFont.ttf"), std::string::npos) << e.what();
    }
}

TEST(FontLoad, NonFontFileIsRefused) {
    const std::string path = ::testing::TempDir() + "not_a_font.ttf";
    {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("definitely not a font", f);
        // Closing flushes the buffered text, so the file is complete before Load opens it.
        std::fclose(f);
    }
    EXPECT_THROW(Font::Load(path), std::runtime_error);
}

TEST(FontLoad, EnvironmentOverridesTheDefaultPath) {
    ::setenv("QUILL_FONT", "/tmp/custom.ttf", 1);
    // Only the path is asked for, so the file need not exist. The second expectation also shows
    // that the variable is read on each call and not remembered.
    EXPECT_EQ(Font::DefaultPath(), "/tmp/custom.ttf");
    ::unsetenv("QUILL_FONT");
    EXPECT_EQ(Font::DefaultPath(), "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
}

TEST_F(FontTest, AtlasHoldsCoverageInAlpha) {
    const Image& atlas = font_->Atlas();
    ASSERT_FALSE(atlas.Empty());
    std::size_t covered = 0;
    // Pixels are four bytes with alpha last, hence the start at 3 and the step of 4. Each
    // comparison adds 0 or 1, counting pixels more than half covered.
    for (std::size_t i = 3; i < atlas.Pixels().size(); i += 4)
        covered += atlas.Pixels()[i] > 128;
    EXPECT_GT(covered, 10000u);
    EXPECT_TRUE(font_->HasGlyph(U'A'));
    EXPECT_TRUE(font_->HasGlyph(U'\u00E9'));
    EXPECT_FALSE(font_->HasGlyph(U'\U0001F600'));
}

TEST_F(FontTest, MeasureScalesWithSize) {
    // A width of 0 means no limit: the text has a space to break at, yet it is expected to stay on
    // one line.
    const TextMetrics small = font_->Measure("Hello world", Style(30), 0);
    const TextMetrics big = font_->Measure("Hello world", Style(60), 0);
    EXPECT_EQ(small.lines, 1);
    EXPECT_GT(small.width, 30.0f * 4);
    EXPECT_NEAR(big.width / small.width, 2.0f, 0.05f);
    EXPECT_NEAR(small.height, font_->LineHeight(30), 1e-3);
}

TEST_F(FontTest, WrapsBetweenWordsInsideTheWidth) {
    const std::string text = "the quick brown fox jumps over the lazy dog";
    const TextMetrics one = font_->Measure(text, Style(40), 0);
    TextStyle s = Style(40);
    // Two lines of at most 0.4 of the full width reach only 0.8 of it, more than a dropped space
    // makes up for, so at least three lines are needed.
    const float width = one.width / 2.5f;
    const TextMetrics wrapped = font_->Measure(text, s, width);
    EXPECT_GE(wrapped.lines, 3);
    EXPECT_LE(wrapped.width, width);
    EXPECT_NEAR(wrapped.height, wrapped.lines * font_->LineHeight(40), 1e-3);

    s.wrap = false;
    EXPECT_EQ(font_->Measure(text, s, width).lines, 1);
    s.wrap = true;
    s.lineSpacing = 1.5f;
    EXPECT_NEAR(font_->Measure(text, s, width).height, wrapped.height * 1.5f, 1e-3);
}

TEST_F(FontTest, LongWordOverflowsRatherThanBreaking) {
    // The long word gets a line to itself between "a" and "b", and the reported width is that of
    // the widest line, even past the limit.
    const TextMetrics m = font_->Measure("a incomprehensibilities b", Style(40), 100);
    EXPECT_EQ(m.lines, 3);
    EXPECT_GT(m.width, 100.0f);
}

TEST_F(FontTest, LeadingSpacesDoNotMakeAnEmptyLine) {
    const float word = font_->Measure("hello", Style(40), 0).width;
    // The spaces and the word together exceed the limit, but a break before the first word would
    // leave a blank line, so none is made. In the next case the only break falls between the two
    // words.
    EXPECT_EQ(font_->Measure("   hello", Style(40), word * 0.5f).lines, 1);
    EXPECT_EQ(font_->Measure("   hello hello", Style(40), word * 1.2f).lines, 2);
}

TEST_F(FontTest, NewlinesStartLinesAndEmptyTextIsOneEmptyLine) {
    EXPECT_EQ(font_->Measure("one\ntwo\n\nfour", Style(30), 0).lines, 4);
    const TextMetrics empty = font_->Measure("", Style(30), 0);
    EXPECT_EQ(empty.width, 0.0f);
    EXPECT_EQ(empty.quads, 0);
}

TEST_F(FontTest, AlignmentPlacesTheBlockInTheBox) {
    NullDevice device;
    Font& font = *font_;
    font.Upload(device);
    const Rect box{100, 200, 600, 400};
    struct Case {
        HorizontalAlign h;
        VerticalAlign v;
    };
    // Each horizontal and each vertical setting appears once, paired up, as the two axes are
    // checked separately.
    const std::vector<Case> cases = {{HorizontalAlign::Left, VerticalAlign::Upper},
                                     {HorizontalAlign::Center, VerticalAlign::Middle},
                                     {HorizontalAlign::Right, VerticalAlign::Lower}};
    for (const Case& c : cases) {
        DrawList list;
        TextStyle s = Style(50);
        s.horizontal = c.h;
        s.vertical = c.v;
        // "Hinge" has a tall first letter and a descending g, so its ink reaches both above and
        // below the baseline. The tolerances below allow for the gap between the ink and the
        // line's full height.
        const TextMetrics m = font.Draw(list, glm::mat4(1.0f), box, "Hinge", s);
        EXPECT_EQ(m.quads, 5);
        Bounds b = BoundsOf(list);
        const float mid = 0.5f * (b.lo.x + b.hi.x);
        switch (c.h) {
        case HorizontalAlign::Left:
            EXPECT_NEAR(b.lo.x, box.x, 6.0f);
            break;
        case HorizontalAlign::Center:
            EXPECT_NEAR(mid, box.x + box.width / 2, 4.0f);
            break;
        case HorizontalAlign::Right:
            EXPECT_NEAR(b.hi.x, box.Right(), 6.0f);
            break;
        }
        switch (c.v) {
        case VerticalAlign::Upper:
            EXPECT_LE(b.hi.y, box.Top());
            EXPECT_GT(b.hi.y, box.Top() - 15.0f);
            break;
        case VerticalAlign::Middle:
            EXPECT_NEAR(0.5f * (b.lo.y + b.hi.y), box.y + box.height / 2, 8.0f);
            break;
        case VerticalAlign::Lower:
            EXPECT_GE(b.lo.y, box.y);
            EXPECT_LT(b.lo.y, box.y + 20.0f); // the descent of the line
            break;
        }
        ASSERT_EQ(list.Commands().size(), 1u);
        EXPECT_EQ(list.Commands()[0].texture, TextureRef::Texture(font.Texture()));
    }
    font.Unload(device);
    EXPECT_TRUE(device.Textures().empty());
}

TEST_F(FontTest, DrawLeavesTheCallersMaterialAlone) {
    NullDevice device;
    Font font = *font_;
    font.Upload(device);
    DrawList list;
    // Differs from the text's own material in both texture and blend, so a failure to restore
    // either one shows. Nothing is drawn with it, which is why one command is expected below.
    list.SetMaterial(TextureRef::White(), BlendMode::Additive);
    font.Draw(list, glm::mat4(1.0f), Rect{0, 0, 500, 100}, "Label", Style(40));
    EXPECT_EQ(list.CurrentTexture(), TextureRef::White());
    EXPECT_EQ(list.CurrentBlend(), BlendMode::Additive);
    ASSERT_EQ(list.Commands().size(), 1u);
    EXPECT_EQ(list.Commands()[0].texture, TextureRef::Texture(font.Texture()));
    EXPECT_EQ(list.Commands()[0].blend, BlendMode::Alpha);
    font.Unload(device);
}

TEST_F(FontTest, CharactersOutsideTheAtlasShowAsQuestionMarks) {
    const std::string withEmoji = "a\xF0\x9F\x98\x80z";
    const TextMetrics emoji = font_->Measure(withEmoji, Style(40), 0);
    const TextMetrics question = font_->Measure("a?z", Style(40), 0);
    EXPECT_FLOAT_EQ(emoji.width, question.width);
    // Broken bytes never crash and show as the same fallback.
    const TextMetrics broken = font_->Measure("a\xFFz", Style(40), 0);
    EXPECT_FLOAT_EQ(broken.width, question.width);
}

TEST_F(FontTest, DrawBeforeUploadIsAnError) {
    Font copy = *font_;
    // Guards the premise: a handle of 0 means not uploaded, and the throw below is only meaningful
    // from that state.
    ASSERT_EQ(copy.Texture(), 0u);
    DrawList list;
    EXPECT_THROW(copy.Draw(list, glm::mat4(1.0f), Rect{0, 0, 100, 100}, "x", Style(30)), engine::UsageError);
}

TEST_F(FontTest, WrappedLinesAlignByTheirOwnWidth) {
    NullDevice device;
    Font font = *font_;
    font.Upload(device);
    // Lines "aaaa" and a shorter last line "aa a"; every glyph the same, so each line's quads share a bottom.
    const float word = font.Measure("aaaa", Style(40), 0).width;
    // Five units of slack hold "aaaa" but not another word beside it, so the break falls after the
    // first word.
    const Rect box{50, 0, word + 5.0f, 300};
    for (HorizontalAlign h : {HorizontalAlign::Right, HorizontalAlign::Center}) {
        SCOPED_TRACE(static_cast<int>(h));
        TextStyle s = Style(40);
        s.horizontal = h;
        DrawList list;
        ASSERT_EQ(font.Draw(list, glm::mat4(1.0f), box, "aaaa aa a", s).lines, 2);
        // An exact float key works because identical glyphs on one line get exactly the same
        // bottom.
        std::map<float, Bounds> lines; // by the quads' bottom
        const auto& v = list.Vertices();
        for (std::size_t q = 0; q + 3 < v.size(); q += 4) {
            // A new key starts with inverted bounds. Vertices 0 and 2 of a quad are its lower-left
            // and upper-right corners, so these two are enough.
            Bounds& b = lines[v[q].position.y];
            b.lo = glm::min(b.lo, glm::vec2(v[q].position));
            b.hi = glm::max(b.hi, glm::vec2(v[q + 2].position));
        }
        ASSERT_EQ(lines.size(), 2u);
        const Bounds last = lines.begin()->second, first = lines.rbegin()->second; // y grows upwards
        // The lines must differ clearly in width, or aligning the block as a whole would pass as
        // well.
        ASSERT_GT(first.hi.x - first.lo.x, last.hi.x - last.lo.x + 10.0f);
        if (h == HorizontalAlign::Right) {
            EXPECT_NEAR(last.hi.x, first.hi.x, 1e-3f);
            EXPECT_NEAR(last.hi.x, box.Right(), 6.0f);
        } else {
            // These sums are twice the centres, so comparing them compares the centres.
            EXPECT_NEAR(last.lo.x + last.hi.x, first.lo.x + first.hi.x, 1e-3f);
            EXPECT_NEAR(0.5f * (last.lo.x + last.hi.x), box.x + box.width / 2, 4.0f);
        }
    }
    font.Unload(device);
}
