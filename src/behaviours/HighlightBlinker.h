#pragma once
// HighlightBlinker: a blinking highlight. Every enabling kills the running blink without completing
// it, puts the image back on startColor and starts one endless there-and-back fade to endColor,
// blinkDuration seconds per leg, with the tween library's default ease.
#include <glm/vec4.hpp>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/tween/Tween.h"

namespace engine {
class Image;
}

class HighlightBlinker : public engine::Behaviour {
public:
    engine::Tween BlinkTween() const { return blinkTween; }

    void Serialize(engine::Archive& ar) override;

    // For code that builds scenes without a file.
    void Setup(engine::Image* image, glm::vec4 start, glm::vec4 end, float duration);

protected:
    void OnEnable() override;

private:
    // Required: scene data sets it. Without it the component logs once and does nothing.
    engine::Ref<engine::Image> highlight;
    glm::vec4 startColor{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
    float blinkDuration = 0.3f;
    engine::Tween blinkTween;
    bool reportedMissing = false;
};
