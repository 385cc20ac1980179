#pragma once
// Text: a label. `text` is UTF-8; lengths and cuts that game code counts (a typewriter's "first n
// units") are in 16-bit units, see Utf16Length / Utf16Prefix. `fontSize` is in canvas units, so a label
// keeps its size relative to the layout on every screen. Words wrap inside the rectangle when `wrap` is
// on; otherwise each line runs on past the right edge. Drawn with the renderer's font (gfx::Font).
#include <cstddef>
#include <string>

#include "platform/ui/Graphic.h"

namespace engine {

enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

class Text : public Graphic {
public:
    // The longest text a file may give a label (level one's longest is 31 bytes); every label shows at most
    // gfx::Font::kMaxLaidOutBytes of whatever text it is given.
    static constexpr std::size_t kMaxFileTextBytes = 16384;
    std::string text;
    int fontSize = 32;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    float lineSpacing = 1.0f;

    void Serialize(Archive& ar) override;
    void Draw(UiDrawContext& ctx, const UiLayout::Element& e) const override;

    void SetText(std::string t) { text = std::move(t); }
    // Length of `text` in 16-bit units.
    int Utf16Length() const;
};

} // namespace engine
