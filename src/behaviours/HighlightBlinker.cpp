/*
 * Tweens an image's colour back and forth, keeping the tween handle between enablings so that a
 * new blink can replace the one before it.
 */
#include "behaviours/HighlightBlinker.h"

#include "platform/core/Log.h"
#include "platform/serialize/Archive.h"
#include "platform/tween/TweenRuntime.h"
#include "platform/ui/Image.h"

void HighlightBlinker::Serialize(engine::Archive& ar) {
    Behaviour::Serialize(ar);
    ar.Field("highlight", highlight);
    ar.Field("startColor", startColor);
    ar.Field("endColor", endColor);
    ar.Field("blinkDuration", blinkDuration);
}

void HighlightBlinker::Setup(engine::Image* image, glm::vec4 start, glm::vec4 end, float duration) {
    highlight = image;
    startColor = start;
    endColor = end;
    blinkDuration = duration;
}

void HighlightBlinker::OnEnable() {
    // Comes before the image check, so an earlier blink ends even when the image has since gone.
    blinkTween.Kill();
    engine::Image* image = highlight.Get();
    if (!image) {
        if (!reportedMissing) {
            reportedMissing = true;
            engine::Log::Write("HighlightBlinker on '" + GetName() +
                               "': 'highlight' is not set; nothing blinks");
        }
        return;
    }
    image->color = startColor;
    engine::Ref<engine::Image> ref(image);
    blinkTween = engine::TweenManager::Current().To<glm::vec4>(
        [ref] { return ref->color; }, [ref](glm::vec4 c) { ref->color = c; }, endColor, blinkDuration);
    // -1 repeats without end and Yoyo runs every second leg backwards: at 0.3 seconds per leg, a
    // full blink out and back takes 0.6.
    blinkTween.SetLoops(-1, engine::LoopType::Yoyo);
    engine::BindTo(blinkTween, image);
}
