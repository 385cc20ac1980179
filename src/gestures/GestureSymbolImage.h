#pragma once
// GestureSymbolImage: a small picture of a gesture symbol, drawn from its template's own points, so
// the draw panel can show the player what to draw beside each choice label and face instruction.
//
// The template's strokes are drawn as lines `lineWidth` canvas units wide in `color`, fitted into the
// element's rectangle (keeping their proportions, centred, `lineWidth` from the edges), upright as
// the player draws them; a dot marks where each stroke begins. Without a template it draws nothing.
// It never takes raycasts: it is a picture, not a control.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Resources.h"
#include "platform/graphics/model/Color32.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Graphic.h"

class GestureSymbolImage : public engine::Graphic {
public:
    GestureSymbolImage() { raycastTarget = false; }

    // Shows the symbol of a template file (null clears the picture). A template that does not read is a
    // ContentError naming the file; the picture is then left empty.
    void SetTemplate(const std::shared_ptr<const engine::TextAsset>& gestureTextAsset);
    // Also stops a trace.
    void Clear();

    // Draws the symbol again `times` over, `seconds` each (the last fifth of each showing it whole).
    void Trace(float seconds, int times);
    void StopTrace();
    bool IsTracing() const { return tracing_; }
    // How much of the symbol's length a trace shows drawn now: 0 to 1, and 1 when not tracing.
    float TraceProgress() const;
    // The strokes as far as a trace has drawn them at `progress` (0 to 1 of their whole length, stroke by
    // stroke), in the template's units with y up: the strokes begun so far, the last cut where the pen is.
    std::vector<std::vector<glm::vec2>> TracedStrokes(float progress) const;
    // The colour this picture has in its file, to come back to after being lit or dimmed.
    const glm::vec4& RestColor() const { return restColor_; }

    void Serialize(engine::Archive& ar) override;
    void Draw(engine::UiDrawContext& ctx, const engine::UiLayout::Element& e) const override;

    // The strokes in the template's units with y up, as read from the template.
    const std::vector<std::vector<glm::vec2>>& Strokes() const { return strokes_; }
    const std::string& SymbolName() const { return symbolName_; }
    // The template file shown, or null.
    const std::shared_ptr<const engine::TextAsset>& Template() const { return shown_; }
    // The strokes placed in a rectangle, as Draw places them.
    std::vector<std::vector<glm::vec2>> StrokesIn(const engine::gfx::Rect& rect) const;

    // Editor values.
    std::shared_ptr<const engine::TextAsset> gestureTextAsset; // shown from the start when set
    float lineWidth = 6.0f;

protected:
    void Awake() override;

private:
    // Template units to the rectangle: centred, proportions kept.
    struct Fit {
        float scale = 0.0f;
        glm::vec2 centre{0.0f};
        glm::vec2 middle{0.0f};
        glm::vec2 Place(glm::vec2 p) const { return centre + (p - middle) * scale; }
    };
    Fit FitInto(const engine::gfx::Rect& rect) const;

    void TraceInto(float progress, std::vector<std::vector<glm::vec2>>& out) const;
    void DrawStrokes(engine::UiDrawContext& ctx, const glm::mat4& model, const Fit& fit,
                     const std::vector<std::vector<glm::vec2>>& strokes, engine::gfx::Color32 col,
                     bool startDots) const;

    std::vector<std::vector<glm::vec2>> strokes_;
    mutable std::vector<glm::vec3> line_;                // drawing scratch
    mutable std::vector<std::vector<glm::vec2>> traced_; // drawing scratch of a trace
    std::string symbolName_;
    std::shared_ptr<const engine::TextAsset> shown_;
    glm::vec4 restColor_{1.0f};
    bool tracing_ = false;
    float traceTime_ = 1.0f; // 0..1 through the current pass
    engine::Tween trace_;
};
