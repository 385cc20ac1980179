/*
 * Reads and checks a label's fields, and draws the label by handing the font a box, a style and a
 * matrix. Draw works from the laid-out element it is given and changes nothing in the label.
 */
#include "platform/ui/Text.h"

#include "platform/graphics/model/Font.h"
#include "platform/serialize/Archive.h"
#include "platform/ui/UiDrawContext.h"
#include "platform/ui/Utf16.h"

namespace engine {

void Text::Serialize(Archive& ar) {
    Graphic::Serialize(ar);
    ar.Field("text", text);
    if (text.size() > kMaxFileTextBytes)
        ar.Fail("text", "is " + std::to_string(text.size()) +
                            " bytes; a label's text in a file has at most " +
                            std::to_string(kMaxFileTextBytes));
    ar.Field("fontSize", fontSize);
    if (fontSize <= 0) ar.Fail("fontSize", "must be a positive size");
    ar.Field("alignment", alignment);
    if (static_cast<int>(alignment) < 0 || static_cast<int>(alignment) > 8)
        ar.Fail("alignment", "expected 0..8 (upper left .. lower right)");
    ar.Field("wrap", wrap);
    ar.Field("lineSpacing", lineSpacing);
}

int Text::Utf16Length() const {
    return engine::Utf16Length(text);
}

void Text::Draw(UiDrawContext& ctx, const UiLayout::Element& e) const {
    if (!ctx.font || text.empty() || fontSize <= 0) return;
    const glm::vec4 c = FinalColor(e.alpha);
    // Written as a negated comparison so that a NaN opacity is skipped along with zero and
    // negative ones.
    if (!(c.a > 0.0f)) return;
    // Laid out in pixels so the font picks the bake that matches the size on screen.
    const float s = e.scale;
    // The box below is multiplied by s, and toScreen scales by s again, so this cancels one of the
    // two. With s = 2, a box edge at 10 becomes 20, unscale brings it back to 10 and toScreen puts
    // it at pixel 20.
    glm::mat3 unscale(1.0f);
    unscale[0][0] = 1.0f / s;
    unscale[1][1] = 1.0f / s;
    const glm::mat4 model = UiLayout::ToMatrix4(e.toScreen * unscale);
    const gfx::Rect box{e.rect.x * s, e.rect.y * s, e.rect.width * s, e.rect.height * s};
    gfx::TextStyle style;
    style.size = static_cast<float>(fontSize) * s;
    style.color = gfx::Color32::FromFloat(c);
    // TextAnchor counts row by row in threes: MiddleRight = 5 gives column 5 % 3 = 2 and row 5 / 3
    // = 1. Renumbering the enum breaks this split.
    const int a = static_cast<int>(alignment);
    style.horizontal = static_cast<gfx::HorizontalAlign>(a % 3);
    style.vertical = static_cast<gfx::VerticalAlign>(a / 3);
    style.wrap = wrap;
    style.lineSpacing = lineSpacing;
    ctx.font->Draw(ctx.list, model, box, text, style);
}

} // namespace engine
