/*
 * Turns a TrueType file into one atlas holding a fixed set of characters at four sizes, then lays
 * out and draws text from it. Loading checks the file, packs the glyphs and records their boxes,
 * texture coordinates and advances by slot number. Measure and Draw share Layout, which decodes
 * text into items, wraps them into lines and, when given a draw list, places the lines and emits
 * quads. Drawing needs Upload first because the quads refer to the atlas texture; measuring works
 * without it.
 */
#include "platform/graphics/model/Font.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <stdexcept>

#include <glm/vec4.hpp>
#include <stb/stb_truetype.h>

#include <unistd.h>

#include "platform/core/ContentError.h"
#include "platform/core/WholeFile.h"
#include "platform/graphics/model/FontCheck.h"
#include "platform/graphics/model/TextLayout.h"

namespace engine::gfx {

namespace {

constexpr std::array<float, 4> kBakeSizes{24.0f, 36.0f, 54.0f, 81.0f};
// Slots 0..94 are U+0020..U+007E, 95..190 are U+00A0..U+00FF, then these.
constexpr std::array<int, 12> kExtras{0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D,
                                      0x2022, 0x2026, 0x20AC, 0x2122, 0x00D7, 0x2190};
constexpr int kAsciiCount = 0x7F - 0x20;
constexpr int kLatin1Count = 0x100 - 0xA0;
constexpr int kSlotCount = kAsciiCount + kLatin1Count + static_cast<int>(kExtras.size());

// Gives the code point baked into a slot. Slot 97 lies past the 95 ASCII slots, so it is 0xA0 + 97
// - 95, which is U+00A2. The order of the three blocks must match RawSlot and the pack ranges in
// FromBytes.
char32_t SlotCodepoint(int s) {
    return s < kAsciiCount                  ? static_cast<char32_t>(0x20 + s)
           : s < kAsciiCount + kLatin1Count ? static_cast<char32_t>(0xA0 + s - kAsciiCount)
                                            : static_cast<char32_t>(kExtras[s - kAsciiCount - kLatin1Count]);
}

// Font files are a few megabytes at most (a whole CJK font is about 20).
constexpr std::size_t kMaxFontBytes = std::size_t{64} << 20;

std::string ReadFile(const std::string& path) {
    // Tested ahead of the read so that a missing font gives a message saying how to supply one.
    if (::access(path.c_str(), R_OK) != 0) {
        throw ContentError(path,
                           "font file not found or unreadable (install fonts-dejavu-core or set QUILL_FONT "
                           "to a TrueType file)");
    }
    return ReadWholeFile(path, kMaxFontBytes);
}

} // namespace

std::string Font::DefaultPath() {
    const char* env = std::getenv("QUILL_FONT");
    // A variable that is set but empty counts as unset.
    if (env && *env) return env;
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

Font Font::Load(const std::string& path) {
    return FromBytes(ReadFile(path), path);
}

// The file's bytes are needed only during this call: the font keeps the baked atlas, the glyph
// tables and the metrics, and nothing that points into the file.
Font Font::FromBytes(std::string_view file, const std::string& path) {
    const auto* data = reinterpret_cast<const unsigned char*>(file.data());
    // stb_truetype follows every offset the file gives: the file is checked first, for what the bake reads.
    std::vector<char32_t> codepoints(kSlotCount);
    for (int s = 0; s < kSlotCount; ++s)
        codepoints[static_cast<std::size_t>(s)] = SlotCodepoint(s);
    if (std::string why = CheckTrueType(file, codepoints); !why.empty()) throw ContentError(path, why);
    stbtt_fontinfo info;
    // Index 0 picks the first font when the file is a collection. A negative offset means there is
    // no such font.
    const int start = stbtt_GetFontOffsetForIndex(data, 0);
    if (start < 0 || !stbtt_InitFont(&info, data, start)) {
        throw ContentError(path, "not a TrueType font");
    }

    Font font;
    font.path_ = path;
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    // Sizes are ascent-to-descent pixel heights, as stbtt_ScaleForPixelHeight defines them.
    const float unit = 1.0f / static_cast<float>(ascent - descent);
    // Metrics are stored per pixel of text size. The descent is negative, so an ascent of 1900 and
    // a descent of -500 give a unit of 1/2400, about 0.79 above the baseline and -0.21 below it.
    font.ascent_ = ascent * unit;
    font.descent_ = descent * unit;
    font.lineGap_ = gap * unit;

    std::vector<int> extras(kExtras.begin(), kExtras.end());
    std::vector<unsigned char> alpha;
    int width = 2048, height = 1024;
    std::vector<std::vector<stbtt_packedchar>> packed;
    // Leaves by the break or a throw. The heights tried are 1024, 2048 and 4096. Each try starts
    // with a blank bitmap and fresh glyph records, since a failed try leaves partial results
    // placed for the smaller height.
    for (int attempt = 0;; ++attempt) {
        alpha.assign(static_cast<std::size_t>(width) * height, 0);
        packed.assign(kBakeSizes.size(), std::vector<stbtt_packedchar>(kSlotCount));
        std::vector<stbtt_pack_range> ranges;
        for (std::size_t b = 0; b < kBakeSizes.size(); ++b) {
            stbtt_packedchar* chars = packed[b].data();
            // The three ranges of a size write to consecutive parts of one array, so a glyph's
            // position there equals its slot. The ranges hold raw pointers into packed, which must
            // not be resized until packing ends.
            ranges.push_back(stbtt_pack_range{kBakeSizes[b], 0x20, nullptr, kAsciiCount, chars, 0, 0});
            ranges.push_back(
                stbtt_pack_range{kBakeSizes[b], 0xA0, nullptr, kLatin1Count, chars + kAsciiCount, 0, 0});
            ranges.push_back(stbtt_pack_range{kBakeSizes[b], 0, extras.data(),
                                              static_cast<int>(extras.size()),
                                              chars + kAsciiCount + kLatin1Count, 0, 0});
        }
        stbtt_pack_context pc;
        // The stride of 0 means tightly packed rows. The one pixel of padding keeps linear
        // filtering from picking up a neighbouring glyph.
        if (!stbtt_PackBegin(&pc, alpha.data(), width, height, 0, 1, nullptr)) {
            throw ContentError(path, "cannot bake the font atlas");
        }
        stbtt_PackSetOversampling(&pc, 1, 1);
        const int ok = stbtt_PackFontRanges(&pc, data, 0, ranges.data(), static_cast<int>(ranges.size()));
        stbtt_PackEnd(&pc);
        if (ok) break;
        if (attempt == 2) throw ContentError(path, "the font atlas does not fit in 2048x4096");
        height *= 2;
    }

    // White glyphs whose alpha is the coverage, so vertex colour tints them.
    font.atlas_ = Image(width, height, Color32{255, 255, 255, 0});
    auto& px = font.atlas_.Pixels();
    for (std::size_t i = 0; i < alpha.size(); ++i)
        px[i * 4 + 3] = alpha[i];

    const float w = static_cast<float>(width), h = static_cast<float>(height);
    for (std::size_t b = 0; b < kBakeSizes.size(); ++b) {
        Bake bake;
        bake.size = kBakeSizes[b];
        bake.glyphs.resize(kSlotCount);
        for (int s = 0; s < kSlotCount; ++s) {
            const stbtt_packedchar& pc = packed[b][s];
            // Packed rows count from the top while v runs from the bottom, hence the 1 - y / h. A
            // glyph whose top is at row 256 of 1024 gets v0 = 0.75, and v1 at its lower edge is
            // smaller.
            bake.glyphs[s] = Glyph{pc.xoff,          pc.yoff,   pc.xoff2,         pc.yoff2,   pc.x0 / w,
                                   1.0f - pc.y0 / h, pc.x1 / w, 1.0f - pc.y1 / h, pc.xadvance};
        }
        font.bakes_.push_back(std::move(bake));
    }
    // A code point the font itself lacks would bake as an empty box; treat it as missing.
    font.present_.resize(kSlotCount);
    for (int s = 0; s < kSlotCount; ++s) {
        const char32_t cp = SlotCodepoint(s);
        // Glyph index 0 is the font's missing glyph. Space is always marked present because Layout
        // reads its advance without testing the slot.
        font.present_[s] = cp == U' ' || stbtt_FindGlyphIndex(&info, static_cast<int>(cp)) != 0;
    }
    return font;
}

void Font::Upload(Device& device) {
    // Texture 0 stands for not uploaded, so a second Upload does nothing and Unload can be
    // followed by a new Upload.
    if (texture_ != 0) return;
    texture_ = device.LoadTexture(atlas_, TextureFilter::Linear);
}

void Font::Unload(Device& device) {
    if (texture_ == 0) return;
    device.UnloadTexture(texture_);
    texture_ = 0;
}

// Returns -1 both for characters outside the baked set and for those the font lacks, so callers
// need a single test.
int Font::Slot(char32_t cp) const {
    const int s = RawSlot(cp);
    return s >= 0 && present_[s] ? s : -1;
}

int Font::RawSlot(char32_t cp) {
    if (cp >= 0x20 && cp < 0x7F) return static_cast<int>(cp - 0x20);
    if (cp >= 0xA0 && cp < 0x100) return kAsciiCount + static_cast<int>(cp - 0xA0);
    for (std::size_t i = 0; i < kExtras.size(); ++i) {
        if (static_cast<char32_t>(kExtras[i]) == cp) return kAsciiCount + kLatin1Count + static_cast<int>(i);
    }
    return -1;
}

bool Font::HasGlyph(char32_t codepoint) const {
    return Slot(codepoint) >= 0;
}

float Font::LineHeight(float size) const {
    // Ascent minus descent is 1 after the scaling done at load, so this is the size plus the
    // font's line gap.
    return (ascent_ - descent_ + lineGap_) * size;
}

// Picks the smallest bake at least as large as the text, so glyphs are shrunk rather than enlarged
// where possible. Size 30 uses the 36 bake at scale 0.83; size 162 exceeds them all and uses the
// 81 bake at scale 2. The search relies on bakes_ being in ascending order.
const Font::Bake& Font::BakeFor(float size) const {
    for (const Bake& b : bakes_) {
        if (b.size >= size) return b;
    }
    return bakes_.back();
}

TextMetrics Font::Measure(std::string_view utf8, const TextStyle& style, float boxWidth) const {
    // The null list makes Layout return before it places lines, so the matrix and the box's
    // position and height have no effect here.
    return Layout(nullptr, glm::mat4(1.0f), Rect{0.0f, 0.0f, boxWidth, 0.0f}, utf8, style);
}

TextMetrics Font::Draw(DrawList& list, const glm::mat4& model, const Rect& box, std::string_view utf8,
                       const TextStyle& style) const {
    if (texture_ == 0) throw UsageError("font '" + path_ + "' is drawn before Upload");
    return Layout(&list, model, box, utf8, style);
}

TextMetrics Font::Layout(DrawList* list, const glm::mat4& model, const Rect& box, std::string_view utf8,
                         const TextStyle& style) const {
    // Written as a negated comparison so that a NaN size is turned away along with zero and
    // negative ones.
    if (bakes_.empty() || !(style.size > 0.0f)) return TextMetrics{};
    if (utf8.size() > kMaxLaidOutBytes) {
        // Cut at the start of a character, so the last one shown is whole.
        std::size_t cut = kMaxLaidOutBytes;
        // Bytes of the form 10xxxxxx continue a UTF-8 character. If the cut falls on the third
        // byte of one, it moves back two, to the byte that starts it, and the whole character is
        // dropped.
        while (cut > 0 && (static_cast<unsigned char>(utf8[cut]) & 0xC0) == 0x80)
            --cut;
        utf8 = utf8.substr(0, cut);
    }
    const Bake& bake = BakeFor(style.size);
    const float scale = style.size / bake.size;
    const int question = Slot(U'?');
    const int space = Slot(U' ');

    // Scratch reused between calls: steady-state frames allocate nothing.
    thread_local std::vector<TextItem> items;
    thread_local std::vector<TextLine> lines;
    text_layout::Decode(
        utf8, bake.glyphs[space].advance * scale,
        [&](char32_t cp, TextItem& item) {
            int s = Slot(cp);
            // A character without a glyph is shown as a question mark and takes that glyph's
            // advance, so measured and drawn widths agree.
            if (s < 0) s = question;
            if (s < 0) return false; // a font without '?' shows nothing there
            item = {s == space ? TextItem::Kind::Space : TextItem::Kind::Glyph, s,
                    bake.glyphs[s].advance * scale};
            return true;
        },
        items);
    text_layout::Wrap(items, style.wrap ? box.width : 0.0f, lines);
    const float lineHeight = LineHeight(style.size) * style.lineSpacing;
    TextMetrics m = text_layout::Measure(lines, lineHeight);
    // Measuring ends here, with the same lines and line height that drawing goes on to use.
    if (!list) return m;

    text_layout::Place(lines, box, style.horizontal, style.vertical, lineHeight, ascent_ * style.size);
    // Text brings its own material; whatever the caller had set is restored afterwards.
    const TextureRef callerTexture = list->CurrentTexture();
    const BlendMode callerBlend = list->CurrentBlend();
    list->SetMaterial(TextureRef::Texture(texture_), BlendMode::Alpha);
    m.quads = Emit(*list, model, bake, scale, style.color, items, lines);
    list->SetMaterial(callerTexture, callerBlend);
    return m;
}

// Writes one quad per glyph and returns how many. Space is allocated line by line, yet the lines
// normally end up in one Draw, because DrawList merges adjacent geometry of the same material.
int Font::Emit(DrawList& list, const glm::mat4& model, const Bake& bake, float scale, Color32 color,
               const std::vector<TextItem>& items, const std::vector<TextLine>& lines) const {
    int total = 0;
    for (const TextLine& line : lines) {
        std::size_t quads = 0;
        for (std::size_t k = line.begin; k < line.end; ++k)
            quads += items[k].kind == TextItem::Kind::Glyph;
        // A line of spaces alone, or an empty one, needs no geometry.
        if (quads == 0) continue;

        auto g = list.Allocate(static_cast<std::uint32_t>(quads * 4), static_cast<std::uint32_t>(quads * 6));
        float x = line.pen.x;
        const float baseline = line.pen.y;
        std::size_t q = 0;
        for (std::size_t k = line.begin; k < line.end; ++k) {
            const TextItem& item = items[k];
            if (item.kind == TextItem::Kind::Glyph) {
                const Glyph& gl = bake.glyphs[item.slot];
                const float x0 = x + gl.x0 * scale, x1 = x + gl.x1 * scale;
                // Glyph offsets grow downwards from the baseline and the layout grows upwards, so
                // they are subtracted and swapped: gl.y0, the glyph's top, gives y1. An offset of
                // -20 at scale 1 puts the top 20 above the baseline.
                const float y0 = baseline - gl.y1 * scale, y1 = baseline - gl.y0 * scale;
                const glm::vec2 c[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
                const glm::vec2 uv[4] = {{gl.u0, gl.v1}, {gl.u1, gl.v1}, {gl.u1, gl.v0}, {gl.u0, gl.v0}};
                for (int v = 0; v < 4; ++v)
                    g.vertices[q * 4 + v] =
                        Vertex{glm::vec3(model * glm::vec4(c[v], 0.0f, 1.0f)), uv[v], color};
                // Indices are absolute in the list's vertex array. With a base vertex of 100, the
                // second quad starts at 104 and its triangles are 104, 105, 106 and 104, 106, 107.
                const std::uint32_t b = g.baseVertex + static_cast<std::uint32_t>(q * 4);
                const std::uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
                for (int v = 0; v < 6; ++v)
                    g.indices[q * 6 + v] = b + idx[v];
                ++q;
            }
            // Spaces move the pen too; they just write no quad, which is why q is counted apart
            // from k.
            x += item.advance;
        }
        total += static_cast<int>(quads);
    }
    return total;
}

} // namespace engine::gfx
