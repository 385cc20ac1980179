#include "gestures/GestureSymbolImage.h"

#include <algorithm>
#include <limits>

#include "platform/core/ContentError.h"
#include "platform/graphics/model/Shapes.h"
#include "platform/recognizer/TemplateError.h"
#include "platform/recognizer/TemplateReader.h"
#include "platform/serialize/Archive.h"
#include "platform/ui/UiDrawContext.h"

void GestureSymbolImage::Serialize(engine::Archive& ar) {
    Graphic::Serialize(ar);
    ar.Field("gestureTextAsset", gestureTextAsset);
    ar.Field("lineWidth", lineWidth);
    if (!(lineWidth > 0.0f) || lineWidth > 1000.0f)
        ar.Fail("lineWidth", "expected a width above 0 and at most 1000");
}

void GestureSymbolImage::Awake() {
    if (gestureTextAsset) SetTemplate(gestureTextAsset);
}

void GestureSymbolImage::Clear() {
    strokes_.clear();
    symbolName_.clear();
}

void GestureSymbolImage::SetTemplate(const std::shared_ptr<const engine::TextAsset>& text) {
    Clear();
    if (!text) return;
    engine::recognizer::TemplateData data;
    try {
        data = engine::recognizer::TemplateReader::ReadData(text->text, text->name + ".xml");
    } catch (engine::ContentError& e) {
        e.Within("GestureSymbolImage on '" + GetName() + "'");
        throw;
    }
    // Templates store y growing downward; the picture is drawn with y up, as the player saw it.
    int stroke = std::numeric_limits<int>::min();
    for (const engine::recognizer::Point& p : data.points) {
        if (strokes_.empty() || p.strokeId != stroke) strokes_.emplace_back();
        stroke = p.strokeId;
        strokes_.back().push_back({p.x, -p.y});
    }
    symbolName_ = data.name;
}

GestureSymbolImage::Fit GestureSymbolImage::FitInto(const engine::gfx::Rect& rect) const {
    glm::vec2 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (const auto& s : strokes_)
        for (const glm::vec2& p : s) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
    const glm::vec2 span = hi - lo;
    const float inset = std::min(lineWidth, std::min(rect.width, rect.height) * 0.25f);
    const glm::vec2 room(std::max(rect.width - 2.0f * inset, 0.0f),
                         std::max(rect.height - 2.0f * inset, 0.0f));
    const float longest = std::max(span.x, span.y);
    Fit fit;
    fit.scale = longest > 0.0f ? std::min(span.x > 0.0f ? room.x / span.x : room.x / longest,
                                          span.y > 0.0f ? room.y / span.y : room.y / longest)
                               : 0.0f;
    fit.centre = glm::vec2(rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f);
    fit.middle = (lo + hi) * 0.5f;
    return fit;
}

std::vector<std::vector<glm::vec2>> GestureSymbolImage::StrokesIn(const engine::gfx::Rect& rect) const {
    std::vector<std::vector<glm::vec2>> placed;
    if (strokes_.empty()) return placed;
    const Fit fit = FitInto(rect);
    for (const auto& s : strokes_) {
        placed.emplace_back();
        for (const glm::vec2& p : s)
            placed.back().push_back(fit.Place(p));
    }
    return placed;
}

void GestureSymbolImage::Draw(engine::UiDrawContext& ctx, const engine::UiLayout::Element& e) const {
    const glm::vec4 c = FinalColor(e.alpha);
    if (!(c.a > 0.0f) || strokes_.empty()) return;
    ctx.list.SetMaterial(engine::gfx::TextureRef::White(), engine::gfx::BlendMode::Alpha);
    const glm::mat4 model = engine::UiLayout::ToMatrix4(e.toScreen);
    const engine::gfx::Color32 col = engine::gfx::Color32::FromFloat(c);
    const Fit fit = FitInto(e.rect);
    for (const auto& s : strokes_) {
        if (s.empty()) continue;
        // The scratch line keeps its capacity, so a steady frame allocates nothing here.
        line_.clear();
        for (const glm::vec2& p : s)
            line_.emplace_back(fit.Place(p), 0.0f);
        engine::gfx::Shapes::AddPolyline(ctx.list, model, line_, lineWidth, col,
                                         engine::gfx::LineJoin::Bevel);
        // Round ends, and a larger dot where the stroke begins.
        engine::gfx::Shapes::AddEllipse(ctx.list, model, fit.Place(s.back()), glm::vec2(lineWidth * 0.5f), 10,
                                        col);
        engine::gfx::Shapes::AddEllipse(ctx.list, model, fit.Place(s.front()), glm::vec2(lineWidth * 1.1f),
                                        14, col);
    }
}
