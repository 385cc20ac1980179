#include "platform/graphics/model/Font.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <glm/vec4.hpp>
#include <stb/stb_truetype.h>

#include "platform/graphics/model/Utf8.h"
#include "platform/core/ContentError.h"

namespace engine::gfx {

namespace {

constexpr std::array<float, 4> kBakeSizes{24.0f, 36.0f, 54.0f, 81.0f};
// Slots 0..94 are U+0020..U+007E, 95..190 are U+00A0..U+00FF, then these.
constexpr std::array<int, 12> kExtras{0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D,
                                      0x2022, 0x2026, 0x20AC, 0x2122, 0x00D7, 0x2190};
constexpr int kAsciiCount = 0x7F - 0x20;
constexpr int kLatin1Count = 0x100 - 0xA0;
constexpr int kSlotCount = kAsciiCount + kLatin1Count + static_cast<int>(kExtras.size());

std::vector<unsigned char> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw ContentError(path, "font file not found or unreadable (install fonts-dejavu-core or set QUILL_FONT "
                                 "to a TrueType file)");
    }
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

} // namespace

std::string Font::DefaultPath() {
    const char* env = std::getenv("QUILL_FONT");
    if (env && *env) return env;
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

Font Font::Load(const std::string& path) {
    std::vector<unsigned char> ttf = ReadFile(path);
    stbtt_fontinfo info;
    if (ttf.empty() || stbtt_GetFontOffsetForIndex(ttf.data(), 0) < 0 || !stbtt_InitFont(&info, ttf.data(), 0)) {
        throw ContentError(path, "not a TrueType font");
    }

    Font font;
    font.path_ = path;
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    // Sizes are ascent-to-descent pixel heights, as stbtt_ScaleForPixelHeight defines them.
    const float unit = 1.0f / static_cast<float>(ascent - descent);
    font.ascent_ = ascent * unit;
    font.descent_ = descent * unit;
    font.lineGap_ = gap * unit;

    std::vector<int> extras(kExtras.begin(), kExtras.end());
    std::vector<unsigned char> alpha;
    int width = 2048, height = 1024;
    std::vector<std::vector<stbtt_packedchar>> packed;
    for (int attempt = 0;; ++attempt) {
        alpha.assign(static_cast<std::size_t>(width) * height, 0);
        packed.assign(kBakeSizes.size(), std::vector<stbtt_packedchar>(kSlotCount));
        std::vector<stbtt_pack_range> ranges;
        for (std::size_t b = 0; b < kBakeSizes.size(); ++b) {
            stbtt_packedchar* chars = packed[b].data();
            ranges.push_back(stbtt_pack_range{kBakeSizes[b], 0x20, nullptr, kAsciiCount, chars, 0, 0});
            ranges.push_back(stbtt_pack_range{kBakeSizes[b], 0xA0, nullptr, kLatin1Count, chars + kAsciiCount, 0, 0});
            ranges.push_back(stbtt_pack_range{kBakeSizes[b], 0, extras.data(), static_cast<int>(extras.size()),
                                              chars + kAsciiCount + kLatin1Count, 0, 0});
        }
        stbtt_pack_context pc;
        if (!stbtt_PackBegin(&pc, alpha.data(), width, height, 0, 1, nullptr)) {
            throw ContentError(path, "cannot bake the font atlas");
        }
        stbtt_PackSetOversampling(&pc, 1, 1);
        const int ok = stbtt_PackFontRanges(&pc, ttf.data(), 0, ranges.data(), static_cast<int>(ranges.size()));
        stbtt_PackEnd(&pc);
        if (ok) break;
        if (attempt == 2) throw ContentError(path, "the font atlas does not fit in 2048x4096");
        height *= 2;
    }

    // White glyphs whose alpha is the coverage, so vertex colour tints them.
    font.atlas_ = Image(width, height, Color32{255, 255, 255, 0});
    auto& px = font.atlas_.Pixels();
    for (std::size_t i = 0; i < alpha.size(); ++i) px[i * 4 + 3] = alpha[i];

    const float w = static_cast<float>(width), h = static_cast<float>(height);
    for (std::size_t b = 0; b < kBakeSizes.size(); ++b) {
        Bake bake;
        bake.size = kBakeSizes[b];
        bake.glyphs.resize(kSlotCount);
        for (int s = 0; s < kSlotCount; ++s) {
            const stbtt_packedchar& pc = packed[b][s];
            bake.glyphs[s] = Glyph{pc.xoff, pc.yoff, pc.xoff2, pc.yoff2,
                                   pc.x0 / w, 1.0f - pc.y0 / h, pc.x1 / w, 1.0f - pc.y1 / h, pc.xadvance};
        }
        font.bakes_.push_back(std::move(bake));
    }
    // A code point the font itself lacks would bake as an empty box; treat it as missing.
    font.present_.resize(kSlotCount);
    for (int s = 0; s < kSlotCount; ++s) {
        char32_t cp = s < kAsciiCount                   ? static_cast<char32_t>(0x20 + s)
                      : s < kAsciiCount + kLatin1Count ? static_cast<char32_t>(0xA0 + s - kAsciiCount)
                                                       : static_cast<char32_t>(kExtras[s - kAsciiCount - kLatin1Count]);
        font.present_[s] = cp == U' ' || stbtt_FindGlyphIndex(&info, static_cast<int>(cp)) != 0;
    }
    return font;
}

void Font::Upload(Device& device) {
    if (texture_ != 0) return;
    texture_ = device.LoadTexture(atlas_, TextureFilter::Linear);
}

void Font::Unload(Device& device) {
    if (texture_ == 0) return;
    device.UnloadTexture(texture_);
    texture_ = 0;
}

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

bool Font::HasGlyph(char32_t codepoint) const { return Slot(codepoint) >= 0; }

float Font::LineHeight(float size) const { return (ascent_ - descent_ + lineGap_) * size; }

const Font::Bake& Font::BakeFor(float size) const {
    for (const Bake& b : bakes_) {
        if (b.size >= size) return b;
    }
    return bakes_.back();
}

TextMetrics Font::Measure(std::string_view utf8, const TextStyle& style, float boxWidth) const {
    return Layout(nullptr, glm::mat4(1.0f), Rect{0.0f, 0.0f, boxWidth, 0.0f}, utf8, style);
}

TextMetrics Font::Draw(DrawList& list, const glm::mat4& model, const Rect& box, std::string_view utf8,
                       const TextStyle& style) const {
    if (texture_ == 0) throw UsageError("font '" + path_ + "' is drawn before Upload");
    return Layout(&list, model, box, utf8, style);
}

TextMetrics Font::Layout(DrawList* list, const glm::mat4& model, const Rect& box, std::string_view utf8,
                         const TextStyle& style) const {
    TextMetrics m;
    if (bakes_.empty() || !(style.size > 0.0f)) return m;
    const Bake& bake = BakeFor(style.size);
    const float scale = style.size / bake.size;
    const int question = Slot(U'?');
    const int space = Slot(U' ');

    // Scratch reused between calls: steady-state frames allocate nothing.
    thread_local std::vector<int> slots; // -1 = line break, -2 = tab
    thread_local std::vector<std::array<std::size_t, 2>> lines;
    thread_local std::vector<float> widths;
    slots.clear();
    lines.clear();
    widths.clear();
    for (std::size_t pos = 0; pos < utf8.size();) {
        const char32_t cp = Utf8::Next(utf8, pos);
        if (cp == U'\n') {
            slots.push_back(-1);
        } else if (cp == U'\t') {
            slots.push_back(-2);
        } else if (cp == U'\r' || cp < 0x20) {
            continue;
        } else {
            const int s = Slot(cp);
            slots.push_back(s >= 0 ? s : question);
        }
    }

    auto advance = [&](int s) {
        if (s == -2) return 4.0f * bake.glyphs[space].advance * scale;
        return bake.glyphs[s].advance * scale;
    };
    auto isSpace = [&](int s) { return s == space || s == -2; };

    // Greedy word wrap. A line's width excludes its trailing spaces; a break eats the spaces.
    const bool wrap = style.wrap && box.width > 0.0f;
    std::size_t lineStart = 0;
    std::size_t i = 0;
    float lineWidth = 0.0f;   // up to the last word end
    float pen = 0.0f;         // including trailing spaces
    std::size_t lastBreak = 0; // index after the last space run, 0 = none in this line
    float widthAtBreak = 0.0f;
    auto endLine = [&](std::size_t end, float width, std::size_t next) {
        lines.push_back({lineStart, end});
        widths.push_back(width);
        lineStart = next;
        pen = lineWidth = widthAtBreak = 0.0f;
        lastBreak = 0;
    };
    while (i < slots.size()) {
        const int s = slots[i];
        if (s == -1) {
            endLine(i, lineWidth, i + 1);
            ++i;
            continue;
        }
        if (isSpace(s)) {
            pen += advance(s);
            ++i;
            if (i < slots.size() && !isSpace(slots[i])) {
                lastBreak = i;
                widthAtBreak = lineWidth;
            }
            continue;
        }
        const float next = pen + advance(s);
        // Break only after a word: leading spaces alone never make an empty line.
        if (wrap && next > box.width && lastBreak > lineStart && widthAtBreak > 0.0f) {
            // Move the current word to a new line.
            std::size_t wordStart = lastBreak;
            std::size_t end = wordStart;
            while (end > lineStart && isSpace(slots[end - 1])) --end;
            const float kept = widthAtBreak;
            endLine(end, kept, wordStart);
            i = wordStart;
            continue;
        }
        pen = next;
        lineWidth = pen;
        ++i;
    }
    endLine(slots.size(), lineWidth, slots.size());

    const float lineHeight = LineHeight(style.size) * style.lineSpacing;
    m.lines = static_cast<int>(lines.size());
    m.height = lineHeight * static_cast<float>(lines.size());
    for (float w : widths) m.width = std::max(m.width, w);
    if (!list) return m;

    float top = box.Top();
    if (style.vertical == VerticalAlign::Middle) top = box.Top() - 0.5f * (box.height - m.height);
    if (style.vertical == VerticalAlign::Lower) top = box.y + m.height;

    // Text brings its own material; whatever the caller had set is restored afterwards.
    const TextureRef callerTexture = list->CurrentTexture();
    const BlendMode callerBlend = list->CurrentBlend();
    list->SetMaterial(TextureRef::Texture(texture_), BlendMode::Alpha);
    for (std::size_t l = 0; l < lines.size(); ++l) {
        std::size_t quads = 0;
        for (std::size_t k = lines[l][0]; k < lines[l][1]; ++k) {
            const int s = slots[k];
            if (s >= 0 && !isSpace(s)) ++quads;
        }
        if (quads == 0) continue;
        float x = box.x;
        if (style.horizontal == HorizontalAlign::Center) x += 0.5f * (box.width - widths[l]);
        if (style.horizontal == HorizontalAlign::Right) x += box.width - widths[l];
        const float baseline = top - lineHeight * static_cast<float>(l) - ascent_ * style.size;

        auto g = list->Allocate(static_cast<std::uint32_t>(quads * 4), static_cast<std::uint32_t>(quads * 6));
        std::size_t q = 0;
        for (std::size_t k = lines[l][0]; k < lines[l][1]; ++k) {
            const int s = slots[k];
            if (s < 0 || isSpace(s)) {
                x += advance(s);
                continue;
            }
            const Glyph& gl = bake.glyphs[s];
            const float x0 = x + gl.x0 * scale, x1 = x + gl.x1 * scale;
            const float y0 = baseline - gl.y1 * scale, y1 = baseline - gl.y0 * scale;
            const glm::vec2 c[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
            const glm::vec2 uv[4] = {{gl.u0, gl.v1}, {gl.u1, gl.v1}, {gl.u1, gl.v0}, {gl.u0, gl.v0}};
            for (int v = 0; v < 4; ++v) {
                g.vertices[q * 4 + v] =
                    Vertex{glm::vec3(model * glm::vec4(c[v], 0.0f, 1.0f)), uv[v], style.color};
            }
            const std::uint32_t b = g.baseVertex + static_cast<std::uint32_t>(q * 4);
            const std::uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
            for (int v = 0; v < 6; ++v) g.indices[q * 6 + v] = b + idx[v];
            ++q;
            x += gl.advance * scale;
        }
        m.quads += static_cast<int>(quads);
    }
    list->SetMaterial(callerTexture, callerBlend);
    return m;
}

} // namespace engine::gfx
