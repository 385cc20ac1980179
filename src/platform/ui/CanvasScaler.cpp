/*
 * Validates the scaling settings as they are serialized and turns a screen size into pixels per
 * canvas unit.
 */
#include "platform/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "platform/serialize/Archive.h"

namespace engine {

void CanvasScaler::Serialize(Archive& ar) {
    Behaviour::Serialize(ar);
    ar.Field("uiScaleMode", uiScaleMode);
    if (uiScaleMode != ScaleMode::ConstantPixelSize && uiScaleMode != ScaleMode::ScaleWithScreenSize)
        ar.Fail("uiScaleMode", "expected 0 (constant pixel size) or 1 (scale with screen size)");
    ar.Field("scaleFactor", scaleFactor);
    // Written as a negated comparison so that NaN fails as well; infinity needs the separate test.
    if (!(scaleFactor > 0.0f) || !std::isfinite(scaleFactor))
        ar.Fail("scaleFactor", "must be a positive number");
    ar.Field("referenceResolution", referenceResolution);
    if (!(referenceResolution.x > 0.0f) || !(referenceResolution.y > 0.0f))
        ar.Fail("referenceResolution", "both sides must be positive");
    ar.Field("matchWidthOrHeight", matchWidthOrHeight);
    if (!(matchWidthOrHeight >= 0.0f && matchWidthOrHeight <= 1.0f))
        ar.Fail("matchWidthOrHeight", "must be between 0 (width) and 1 (height)");
}

float CanvasScaler::ScaleFor(glm::vec2 screen) const {
    float s = 1.0f;
    if (uiScaleMode == ScaleMode::ConstantPixelSize) {
        s = scaleFactor;
    } else if (screen.x > 0.0f && screen.y > 0.0f && referenceResolution.x > 0.0f &&
               referenceResolution.y > 0.0f) {
        const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
        const float lw = std::log2(screen.x / referenceResolution.x);
        const float lh = std::log2(screen.y / referenceResolution.y);
        // Blending logarithms makes opposite ratios cancel: with twice the reference width, half
        // its height and m = 0.5, lw = 1 and lh = -1 give 2^0 = 1, where averaging the ratios
        // would give 1.25.
        s = std::exp2(lw + (lh - lw) * m);
    }
    // Canvas::CanvasRect divides by this result, so zero, NaN or infinity becomes 1.
    return (s > 0.0f && std::isfinite(s)) ? s : 1.0f;
}

} // namespace engine
