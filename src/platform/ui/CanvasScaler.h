#pragma once
// CanvasScaler: how many screen pixels a canvas unit is, on the Canvas's object.
//
// ScaleWithScreenSize (the default) keeps a layout authored for `referenceResolution` (1080 x 1920, the
// game's portrait phone) the same shape on other screens. `matchWidthOrHeight` picks what is kept:
// 0 matches the width (a 540-pixel-wide screen gives 0.5), 1 the height, and values between blend the two
// on a logarithmic scale: scale = 2^lerp(log2(w / refW), log2(h / refH), match), so doubling one side and
// halving the other at 0.5 gives 1. ConstantPixelSize uses `scaleFactor` as it is.
#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace engine {

class CanvasScaler : public Behaviour {
public:
    enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    float scaleFactor = 1.0f;
    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    float matchWidthOrHeight = 0.0f;

    void Serialize(Archive& ar) override;
    // Always positive and finite; a degenerate screen or setting gives 1.
    float ScaleFor(glm::vec2 screenSize) const;
};

} // namespace engine
