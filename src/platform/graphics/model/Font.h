#pragma once
// [SECTION] Font: a glyph atlas baked with stb_truetype, and text layout into a DrawList.
//
// The atlas holds Basic Latin, Latin-1 and common typographic punctuation, baked at a few pixel
// sizes (24, 36, 54, 81) into one texture; a label uses the smallest bake at least as large
// as it asks for and scales it down (never more than 1.5x), which keeps 30-80 px text crisp
// on a 1080x1920 screen. Characters outside the atlas show as '?'.
//
// Layout works in the box's local space, y up: the first line hangs from the box's top
// (Upper), the block is centred (Middle) or rests on the bottom (Lower). No kerning.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "platform/graphics/model/Device.h"
#include "platform/graphics/model/DrawList.h"
#include "platform/graphics/model/Image.h"
#include "platform/graphics/model/Rect.h"
#include "platform/graphics/model/TextStyle.h"

namespace engine::gfx {

struct TextItem;
struct TextLine;

class Font {
public:
    // A label lays out at most this much of its text (each glyph is a quad made again every frame); what
    // follows is not shown. Far more than a screen holds.
    static constexpr std::size_t kMaxLaidOutBytes = 65536;

    // $QUILL_FONT when set and not empty, else the system's DejaVu Sans.
    static std::string DefaultPath();
    // Reads and bakes a TrueType file; a missing, unreadable or damaged file (FontCheck.h: stb_truetype
    // trusts its file, so the file is checked first) is a ContentError naming the path and what is wrong.
    static Font Load(const std::string& path = DefaultPath());
    // The same for a font file's bytes; `name` names it in errors.
    static Font FromBytes(std::string_view file, const std::string& name);

    // The atlas as a device texture: Upload before drawing, Unload before the device goes.
    void Upload(Device& device);
    void Unload(Device& device);
    TextureId Texture() const { return texture_; }
    const Image& Atlas() const { return atlas_; }

    bool HasGlyph(char32_t codepoint) const;
    float LineHeight(float size) const; // distance between baselines before lineSpacing

    // Lays the text out without drawing it.
    TextMetrics Measure(std::string_view utf8, const TextStyle& style, float boxWidth) const;
    // Lays the text out in `box` and appends its glyph quads (alpha blended, font texture);
    // the list's material is left as the caller had it.
    TextMetrics Draw(DrawList& list, const glm::mat4& model, const Rect& box, std::string_view utf8,
                     const TextStyle& style) const;

    const std::string& Path() const { return path_; }

private:
    struct Glyph {
        float x0, y0, x1, y1; // quad relative to the pen on the baseline, bake pixels, y down
        float u0, v0, u1, v1; // atlas uvs, v up
        float advance;
    };
    struct Bake {
        float size;
        std::vector<Glyph> glyphs; // one per atlas slot
    };

    int Slot(char32_t codepoint) const; // -1 when not in the atlas
    static int RawSlot(char32_t codepoint);
    const Bake& BakeFor(float size) const;
    // Decodes, wraps and measures (text_layout), then places and emits when there is a list.
    TextMetrics Layout(DrawList* list, const glm::mat4& model, const Rect& box, std::string_view utf8,
                       const TextStyle& style) const;
    // A quad per glyph of each placed line; returns the quads.
    int Emit(DrawList& list, const glm::mat4& model, const Bake& bake, float scale, Color32 color,
             const std::vector<TextItem>& items, const std::vector<TextLine>& lines) const;

    std::string path_;
    Image atlas_;
    std::vector<Bake> bakes_;
    std::vector<bool> present_; // per slot: the font has the glyph
    float ascent_ = 0.0f;       // per pixel of size
    float descent_ = 0.0f;      // negative, per pixel of size
    float lineGap_ = 0.0f;
    TextureId texture_ = 0;
};

} // namespace engine::gfx
