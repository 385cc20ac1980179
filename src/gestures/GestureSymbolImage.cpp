/*
 * Reads a recognizer template into strokes with y up and draws them scaled into a UI rectangle,
 * either whole or as a moving pen trace. SetTemplate fills the strokes; Draw works out one Fit
 * from their points and passes the strokes through DrawStrokes. During a trace a tween moves
 * traceTime_, TraceProgress turns it into a share of the whole length, and TraceInto cuts the
 * strokes there. The Fit comes from the full strokes even then, so a half-drawn symbol has the
 * same size and place as the finished one.
 */
#include "gestures/GestureSymbolImage.h"

#include <algorithm>
#include <limits>

#include "platform/core/ContentError.h"
#include "platform/graphics/model/Shapes.h"
#include "platform/recognizer/TemplateError.h"
#include "platform/recognizer/TemplateReader.h"
#include "platform/serialize/Archive.h"
#include "platform/tween/TweenRuntime.h"
#include "platform/ui/UiDrawContext.h"

void GestureSymbolImage::Serialize(engine::Archive& ar) {
    Graphic::Serialize(ar);
    ar.Field("gestureTextAsset", gestureTextAsset);
    ar.Field("lineWidth", lineWidth);
    // The negated comparison also rejects NaN, which a test for lineWidth <= 0 would let through.
    if (!(lineWidth > 0.0f) || lineWidth > 1000.0f)
        ar.Fail("lineWidth", "expected a width above 0 and at most 1000");
}

void GestureSymbolImage::Awake() {
    restColor_ = color;
    if (gestureTextAsset) SetTemplate(gestureTextAsset);
}

void GestureSymbolImage::Clear() {
    StopTrace();
    strokes_.clear();
    symbolName_.clear();
    shown_.reset();
}

void GestureSymbolImage::Trace(float seconds, int times) {
    StopTrace();
    // StopTrace has already reset the state, so with no strokes, or a duration that is zero,
    // negative or NaN, the symbol simply stays whole.
    if (strokes_.empty() || !(seconds > 0.0f)) return;
    tracing_ = true;
    traceTime_ = 0.0f;
    // The callbacks capture this, hence the binding to the component. A count of zero or less
    // becomes one pass, and linear easing makes the pen cover equal lengths in equal times.
    trace_ = engine::BindTo(engine::DOFloat(0.0f, 1.0f, seconds, [this](float t) { traceTime_ = t; }), this)
                 .SetLoops(std::max(times, 1))
                 .SetEase(engine::Ease::Linear)
                 .OnComplete([this] {
                     tracing_ = false;
                     traceTime_ = 1.0f;
                 });
}

void GestureSymbolImage::StopTrace() {
    if (trace_.IsActive()) trace_.Kill(false);
    tracing_ = false;
    traceTime_ = 1.0f;
}

// For example, traceTime_ 0.4 gives 0.5, and everything from 0.8 on gives 1.
float GestureSymbolImage::TraceProgress() const {
    // The pen draws for the first four fifths of a pass; the symbol then shows whole for a moment.
    return tracing_ ? std::min(traceTime_ / 0.8f, 1.0f) : 1.0f;
}

std::vector<std::vector<glm::vec2>> GestureSymbolImage::TracedStrokes(float progress) const {
    std::vector<std::vector<glm::vec2>> out;
    TraceInto(progress, out);
    return out;
}

// Measures all strokes first, then spends the share given by progress along them in order. With
// strokes 30 and 10 long, progress 0.9 gives 36 to spend: the first is copied whole, and the
// second is cut at 6 of its 10.
void GestureSymbolImage::TraceInto(float progress, std::vector<std::vector<glm::vec2>>& out) const {
    // The inner lists keep their capacity, so a frame of a trace allocates nothing once it has run.
    size_t used = 0;
    // Hands out the next list in out, reusing an existing one where it can. The reference holds
    // only until the next call, since emplace_back may move the lists.
    auto next = [&](glm::vec2 start) -> std::vector<glm::vec2>& {
        if (used == out.size()) out.emplace_back();
        std::vector<glm::vec2>& s = out[used++];
        s.clear();
        s.push_back(start);
        return s;
    };
    float total = 0.0f;
    for (const auto& s : strokes_)
        for (size_t i = 1; i < s.size(); ++i)
            total += glm::distance(s[i - 1], s[i]);
    float left = std::clamp(progress, 0.0f, 1.0f) * total;
    bool first = true;
    for (const auto& s : strokes_) {
        if (s.empty()) continue;
        // The first stroke with points is begun even at progress 0, so the pen has a place to
        // show; later ones begin only while some length is left.
        if (left <= 0.0f && !first) break;
        first = false;
        std::vector<glm::vec2>& drawn = next(s.front());
        for (size_t i = 1; i < s.size() && left > 0.0f; ++i) {
            const float step = glm::distance(s[i - 1], s[i]);
            // left is above 0 inside this loop, so step is too in this branch and the division is
            // defined. Repeated points, with step 0, take the other branch.
            if (step >= left) {
                drawn.push_back(s[i - 1] + (s[i] - s[i - 1]) * (left / step));
                left = 0.0f;
            } else {
                drawn.push_back(s[i]);
                left -= step;
            }
        }
    }
    // Lists left from a longer earlier result must go, because Draw takes the last list as the one
    // under the pen.
    out.resize(used);
}

void GestureSymbolImage::SetTemplate(const std::shared_ptr<const engine::TextAsset>& text) {
    // Clearing before the read is what leaves the picture empty when the read throws.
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
        // A stroke starts wherever the id differs from the previous point's, so an id that returns
        // later opens another stroke. The empty test covers a first id equal to the initial
        // minimum value.
        if (strokes_.empty() || p.strokeId != stroke) strokes_.emplace_back();
        stroke = p.strokeId;
        strokes_.back().push_back({p.x, -p.y});
    }
    symbolName_ = data.name;
    shown_ = text;
}

// Needs at least one point, or lo and hi keep their extreme starting values; StrokesIn and Draw
// return early when there are no strokes. A 200 by 100 symbol in a 120 by 120 rectangle with
// lineWidth 10 has 100 by 100 of room, so the scale is the smaller of 0.5 and 1.
GestureSymbolImage::Fit GestureSymbolImage::FitInto(const engine::gfx::Rect& rect) const {
    glm::vec2 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (const auto& s : strokes_)
        for (const glm::vec2& p : s) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
    const glm::vec2 span = hi - lo;
    // The cap at a quarter of the shorter side keeps room in small rectangles: 16 by 16 with
    // lineWidth 6 gets an inset of 4 and 8 by 8 of room.
    const float inset = std::min(lineWidth, std::min(rect.width, rect.height) * 0.25f);
    const glm::vec2 room(std::max(rect.width - 2.0f * inset, 0.0f),
                         std::max(rect.height - 2.0f * inset, 0.0f));
    const float longest = std::max(span.x, span.y);
    Fit fit;
    // A straight horizontal or vertical symbol has a span of 0 on one axis, where the longest span
    // stands in as divisor. A single point gets scale 0 and lands in the centre.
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

// The fit applies to the points only; lineWidth goes in unscaled, so lines stay equally thick
// however much the symbol shrinks.
void GestureSymbolImage::DrawStrokes(engine::UiDrawContext& ctx, const glm::mat4& model, const Fit& fit,
                                     const std::vector<std::vector<glm::vec2>>& strokes,
                                     engine::gfx::Color32 col, bool startDots) const {
    for (const auto& s : strokes) {
        if (s.empty()) continue;
        // The scratch line keeps its capacity, so a steady frame allocates nothing here.
        line_.clear();
        for (const glm::vec2& p : s)
            line_.emplace_back(fit.Place(p), 0.0f);
        // A stroke of one point has no line to draw and shows as its dots alone.
        if (line_.size() > 1)
            engine::gfx::Shapes::AddPolyline(ctx.list, model, line_, lineWidth, col,
                                             engine::gfx::LineJoin::Bevel);
        // Round ends, and a larger dot where the stroke begins.
        engine::gfx::Shapes::AddEllipse(ctx.list, model, fit.Place(s.back()), glm::vec2(lineWidth * 0.5f), 10,
                                        col);
        if (startDots)
            engine::gfx::Shapes::AddEllipse(ctx.list, model, fit.Place(s.front()),
                                            glm::vec2(lineWidth * 1.1f), 14, col);
    }
}

void GestureSymbolImage::Draw(engine::UiDrawContext& ctx, const engine::UiLayout::Element& e) const {
    const glm::vec4 c = FinalColor(e.alpha);
    if (!(c.a > 0.0f) || strokes_.empty()) return;
    ctx.list.SetMaterial(engine::gfx::TextureRef::White(), engine::gfx::BlendMode::Alpha);
    const glm::mat4 model = engine::UiLayout::ToMatrix4(e.toScreen);
    const Fit fit = FitInto(e.rect);
    if (!tracing_) {
        DrawStrokes(ctx, model, fit, strokes_, engine::gfx::Color32::FromFloat(c), true);
        return;
    }
    // The whole symbol faintly, every start dot clearly, and over it the part the pen has drawn.
    const glm::vec4 faint(c.r, c.g, c.b, c.a * 0.3f);
    // Start dots are left out of this faint pass and drawn below in the full colour.
    DrawStrokes(ctx, model, fit, strokes_, engine::gfx::Color32::FromFloat(faint), false);
    const engine::gfx::Color32 col = engine::gfx::Color32::FromFloat(c);
    for (const auto& s : strokes_)
        if (!s.empty())
            engine::gfx::Shapes::AddEllipse(ctx.list, model, fit.Place(s.front()),
                                            glm::vec2(lineWidth * 1.1f), 14, col);
    TraceInto(TraceProgress(), traced_);
    DrawStrokes(ctx, model, fit, traced_, col, false);
    // The pen dot is larger than a start dot, 1.4 line widths against 1.1, so it stands out even
    // at progress 0, where both sit on the same point.
    if (!traced_.empty() && !traced_.back().empty())
        engine::gfx::Shapes::AddEllipse(ctx.list, model, fit.Place(traced_.back().back()),
                                        glm::vec2(lineWidth * 1.4f), 16, col);
}
