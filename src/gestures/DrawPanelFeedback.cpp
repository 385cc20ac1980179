/*
 * Turns the verdict on a drawing into sound and movement, and plays a scratch while the finger
 * draws. Missed and Accepted each play a sound, take the ink from the input handler to fade it,
 * and start tweens on the pictures, the hint and the demos. Every picture touched is remembered
 * with its rest scale, and goes back to rest before a new effect starts, so effects never build on
 * a half-finished one. Update runs apart from the answers: it follows the input handler's stroke,
 * drives the pen's voice and hides the demos once drawing starts. Reset puts everything but fading
 * ink back at once.
 */
#include "gestures/DrawPanelFeedback.h"

#include <algorithm>
#include <cmath>

#include "gestures/GestureInputHandler.h"
#include "gestures/GestureSymbolImage.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/graphics/scene/LineRenderer.h"
#include "platform/tween/TweenRuntime.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"

namespace {

void CheckPositive(engine::Archive& ar, const char* field, float value, float most) {
    // Written as a negated comparison so that NaN, which fails every comparison, is refused too.
    if (!(value > 0.0f) || value > most)
        ar.Fail(field, "expected a number above 0 and at most " + std::to_string(static_cast<int>(most)));
}

} // namespace

void DrawPanelFeedback::Serialize(engine::Archive& ar) {
    Behaviour::Serialize(ar);
    ar.Field("inputHandler", inputHandler);
    ar.Field("hintText", hintText);
    ar.Field("hintGroup", hintGroup);
    ar.Field("shaken", shaken);
    ar.Field("demos", demos);
    ar.Field("demoGroup", demoGroup);
    ar.Field("missInkColor", missInkColor);
    ar.Field("missInkFade", missInkFade);
    ar.Field("acceptedInkFade", acceptedInkFade);
    ar.Field("shakeDistance", shakeDistance);
    ar.Field("shakeDuration", shakeDuration);
    ar.Field("traceDuration", traceDuration);
    ar.Field("traceTimes", traceTimes);
    ar.Field("litScale", litScale);
    ar.Field("litColor", litColor);
    ar.Field("dimAlpha", dimAlpha);
    // The checks run after all fields are read, so they also cover a default that the content
    // leaves in place.
    CheckPositive(ar, "missInkFade", missInkFade, 10.0f);
    CheckPositive(ar, "acceptedInkFade", acceptedInkFade, 10.0f);
    CheckPositive(ar, "shakeDuration", shakeDuration, 10.0f);
    CheckPositive(ar, "traceDuration", traceDuration, 30.0f);
    CheckPositive(ar, "litScale", litScale, 4.0f);
    if (!(shakeDistance >= 0.0f) || shakeDistance > 500.0f)
        ar.Fail("shakeDistance", "expected a distance from 0 to 500 canvas units");
    if (traceTimes < 1 || traceTimes > 20) ar.Fail("traceTimes", "expected a count from 1 to 20");
    if (!(dimAlpha >= 0.0f) || dimAlpha > 1.0f) ar.Fail("dimAlpha", "expected an opacity from 0 to 1");
}

void DrawPanelFeedback::Play(const char* sound) {
    lastSound_ = sound;
    // Cleared first, so that without an audio system the sound's name is still recorded but its
    // voice reads 0.
    lastVoice_ = 0;
    if (engine::audio::AudioSystem* audio = engine::audio::AudioSystem::Current()) {
        lastVoice_ = audio->Play(sound).id;
        // The frame it starts in, as the scenes' sounds say theirs: a run's WAV is checked by it.
        engine::Log::Write(engine::Log::Debug, {"DrawPanelFeedback: sound '", sound, "' starts in frame ",
                                                std::to_string(engine::Time::frameCount)});
    }
}

// Finds the picture's entry or adds one. The rest scale is read only when the entry is added,
// before any tween from here has changed it; reading it later could take a punched or lit scale
// for the rest. The returned reference holds only until the next call, which may grow the vector.
// Callers pass a non-null image.
DrawPanelFeedback::Picture& DrawPanelFeedback::Touch(GestureSymbolImage* image) {
    for (Picture& p : pictures_)
        if (p.image.Get() == image) return p;
    Picture p;
    p.image = image;
    p.restScale = image->transform()->localScale();
    pictures_.push_back(p);
    return pictures_.back();
}

void DrawPanelFeedback::RestPicture(Picture& p) {
    // Both tweens stop before the values are written, or they would go on moving the scale and
    // colour away from rest.
    p.scale.Kill(false);
    p.color.Kill(false);
    if (GestureSymbolImage* image = p.image.Get()) {
        image->StopTrace();
        image->transform()->SetLocalScale(p.restScale);
        image->color = image->RestColor();
    }
}

void DrawPanelFeedback::Missed(const std::string& hint, std::span<GestureSymbolImage* const> pictures,
                               bool trace, bool demo) {
    Play(MissSound);
    FadeInk(true);
    Shake();
    for (GestureSymbolImage* image : pictures) {
        if (!image) continue;
        Picture& p = Touch(image);
        RestPicture(p); // a lit or punched picture first goes back to itself
        // The punch is a share of the picture's own scale, so large and small pictures move in
        // proportion: a rest scale of 2 gives a punch of 0.6.
        p.scale = engine::DOPunchScale(image->transform(), p.restScale * 0.3f, 0.45f, 8, 0.6f);
        if (trace) image->Trace(traceDuration, traceTimes);
    }
    if (hint.empty())
        HideHint();
    else
        ShowHint(hint);
    // The demos only make sense beside tracing pictures, so `demo` without `trace` hides them like
    // any other miss.
    if (trace && demo)
        ShowDemo(pictures);
    else
        HideDemo();
}

void DrawPanelFeedback::ShowDemo(std::span<GestureSymbolImage* const> pictures) {
    bool any = false;
    for (size_t i = 0; i < demos.size(); ++i) {
        GestureSymbolImage* d = demos[i].Get();
        if (!d) continue;
        // Demos and pictures pair up by index. With three demos and two pictures the third demo
        // gets a null template and does not trace.
        GestureSymbolImage* from = i < pictures.size() ? pictures[i] : nullptr;
        d->SetTemplate(from ? from->Template() : nullptr);
        if (from && from->Template()) {
            d->Trace(traceDuration, traceTimes);
            any = true;
        }
    }
    if (!any) return;
    demoUp_ = true;
    if (engine::CanvasGroup* group = demoGroup.Get()) {
        // A fade-out still under way must stop here, because its completion would clear the demos
        // that were just given their templates.
        demoFade_.Kill(false);
        demoFade_ = engine::DOFade(group, 1.0f, 0.25f);
    }
}

void DrawPanelFeedback::HideDemo() {
    // Update calls this on every frame of a stroke; the flag lets only the first call start the
    // fade, so it is not restarted each frame.
    if (!demoUp_) return;
    demoUp_ = false;
    if (engine::CanvasGroup* group = demoGroup.Get()) {
        demoFade_.Kill(false);
        // The pictures stop once they are out of sight.
        demoFade_ = engine::DOFade(group, 0.0f, 0.2f).OnComplete([this] {
            for (auto& d : demos)
                if (GestureSymbolImage* image = d.Get()) image->Clear();
        });
    }
}

void DrawPanelFeedback::Accepted(GestureSymbolImage* chosen, std::span<GestureSymbolImage* const> others) {
    Play(AcceptedSound);
    FadeInk(false);
    HideHint();
    HideDemo();
    // What an earlier miss set going (a trace, a punch) is put away.
    for (Picture& p : pictures_)
        RestPicture(p);
    constexpr float Quick = 0.15f;
    if (chosen) {
        Picture& p = Touch(chosen);
        // The loop above reached only pictures already remembered; one touched here for the first
        // time may still need its trace stopped.
        RestPicture(p);
        p.scale = engine::DOScale(chosen->transform(), p.restScale * litScale, Quick);
        p.color = engine::DOColor(chosen, litColor, Quick);
    }
    for (GestureSymbolImage* image : others) {
        // The chosen picture may also be listed among the others, and must not be dimmed after it
        // was lit.
        if (!image || image == chosen) continue;
        Picture& p = Touch(image);
        RestPicture(p);
        glm::vec4 dim = image->RestColor();
        // Opacity is scaled, not set, so a picture that rests half transparent stays in
        // proportion: 0.5 with a dimAlpha of 0.3 becomes 0.15.
        dim.a *= dimAlpha;
        p.color = engine::DOColor(image, dim, Quick);
    }
}

void DrawPanelFeedback::Reset() {
    for (Picture& p : pictures_)
        RestPicture(p);
    // The shake and the hint's punch are finished, which leaves strip and text at rest; the fades
    // are merely stopped, since their opacity is written directly.
    shake_.Kill(true);
    hintFade_.Kill(false);
    hintPunch_.Kill(true);
    if (engine::CanvasGroup* group = hintGroup.Get()) group->alpha = 0.0f;
    hintUp_ = false;
    hintShown_.clear();
    demoFade_.Kill(false);
    if (engine::CanvasGroup* group = demoGroup.Get()) group->alpha = 0.0f;
    // The stopped fade-out no longer clears the demos on completion, so they are cleared here.
    for (auto& d : demos)
        if (GestureSymbolImage* image = d.Get()) image->Clear();
    demoUp_ = false;
    StopPen();
}

void DrawPanelFeedback::FadeInk(bool miss) {
    GestureInputHandler* handler = inputHandler.Get();
    if (!handler) return;
    const float duration = miss ? missInkFade : acceptedInkFade;
    // Taking the lines leaves the handler's own list empty, so its ClearLine after the answer does
    // not destroy ink that is still fading here.
    for (engine::Ref<engine::LineRenderer>& ref : handler->TakeInk()) {
        engine::LineRenderer* line = ref.Get();
        if (!line) continue;
        const glm::vec4 from = line->startColor;
        const glm::vec4 flash = missInkColor;
        // A miss turns the ink to the flash colour in its first quarter, then lets it fade; an accepted
        // drawing just fades with the panel.
        engine::Tween t = engine::DOFloat(0.0f, 1.0f, duration, [line, from, flash, miss](float k) {
            glm::vec4 c = from;
            if (miss) {
                const float f = std::min(k / 0.25f, 1.0f);
                c = glm::mix(from, flash, f);
                // Worked through for a miss: at k = 0.125 the colour is halfway to the flash at
                // full opacity; at k = 0.625 it is all flash at half the ink's opacity. The flash
                // colour's own alpha is always overridden by the ink's.
                c.a = from.a * (k < 0.25f ? 1.0f : 1.0f - (k - 0.25f) / 0.75f);
            } else {
                c.a = from.a * (1.0f - k);
            }
            line->startColor = c;
            line->endColor = c;
        });
        // Linear, because the callback shapes the timing itself and an ease would shift the
        // quarter mark. The root object goes, as the line may sit on a child of the stroke's
        // object.
        t.SetEase(engine::Ease::Linear).OnComplete([line] {
            engine::Object::Destroy(line->transform()->root()->gameObject());
        });
        // The callbacks hold a raw pointer to the line, so the tween is bound to it.
        engine::BindTo(t, line);
        fading_.push_back(ref);
    }
    // Entries whose line is gone are dropped only here, at the next answer, so FadingInk has to
    // skip them when it counts.
    std::erase_if(fading_, [](const engine::Ref<engine::LineRenderer>& r) { return !r; });
}

int DrawPanelFeedback::FadingInk() const {
    int n = 0;
    for (const auto& r : fading_)
        n += r ? 1 : 0;
    return n;
}

void DrawPanelFeedback::ShowHint(const std::string& hint) {
    hintShown_ = hint;
    hintUp_ = true;
    if (engine::Text* text = hintText.Get()) {
        text->SetText(hint);
        engine::Transform* t = text->transform();
        // Read once, before the first punch, so a scale in mid-punch is never taken for the rest.
        if (!hintScaleKnown_) {
            hintRestScale_ = t->localScale();
            hintScaleKnown_ = true;
        }
        hintPunch_.Kill(true);
        hintPunch_ = engine::DOPunchScale(t, hintRestScale_ * 0.12f, 0.35f, 6, 0.5f);
    }
    if (engine::CanvasGroup* group = hintGroup.Get()) {
        hintFade_.Kill(false);
        hintFade_ = engine::DOFade(group, 1.0f, 0.2f);
    }
}

void DrawPanelFeedback::HideHint() {
    // Only the opacity goes: the text and hintShown_ keep their words, so the line stays readable
    // while it fades. Reset clears hintShown_.
    if (!hintUp_) return;
    hintUp_ = false;
    if (engine::CanvasGroup* group = hintGroup.Get()) {
        hintFade_.Kill(false);
        hintFade_ = engine::DOFade(group, 0.0f, 0.2f);
    }
}

void DrawPanelFeedback::Shake() {
    engine::RectTransform* target = shaken.Get();
    if (!target || !(shakeDistance > 0.0f)) return;
    if (shake_.IsActive()) shake_.Kill(true); // back where it rests before the rest is read
    shakenRest_ = target->anchoredPosition;
    const glm::vec2 rest = shakenRest_;
    const float distance = shakeDistance;
    // Side to side three times, dying away: a head shaken "no".
    shake_ = engine::DOFloat(0.0f, 1.0f, shakeDuration, [target, rest, distance](float k) {
        // Three full sine waves under a falling line. With a distance of 18 the first swing
        // reaches about 16.5 at k = 1/12 and the next about -13.5 at k = 1/4; at k = 1 the offset
        // is zero, so finishing the tween early also lands on the rest position.
        const float offset = distance * std::sin(k * 6.0f * 3.14159265f) * (1.0f - k);
        target->anchoredPosition = rest + glm::vec2(offset, 0.0f);
    });
    shake_.SetEase(engine::Ease::Linear);
    engine::BindTo(shake_, target);
}

bool DrawPanelFeedback::PenPlaying() const {
    const engine::audio::AudioSystem* audio = engine::audio::AudioSystem::Current();
    // penOn_ alone is not enough, as it stays set if the voice ends by itself; the audio system is
    // asked as well.
    return penOn_ && audio && audio->IsPlaying(engine::audio::VoiceHandle{penVoice_});
}

void DrawPanelFeedback::StopPen() {
    // Update calls this on every frame without a stroke, so it does nothing unless a pen is on.
    // penSpeed_ keeps its last value until the next stroke.
    if (!penOn_) return;
    penOn_ = false;
    if (engine::audio::AudioSystem* audio = engine::audio::AudioSystem::Current())
        audio->Stop(engine::audio::VoiceHandle{penVoice_}, 0.1f);
    penVoice_ = 0;
}

void DrawPanelFeedback::Update() {
    const GestureInputHandler* handler = inputHandler.Get();
    if (!handler || !handler->IsStroking()) {
        StopPen();
        return;
    }
    HideDemo(); // the player draws again: the area is theirs
    const glm::vec2 pointer(handler->VirtualKeyPosition());
    engine::audio::AudioSystem* audio = engine::audio::AudioSystem::Current();
    // Comes after HideDemo, so the demos give way to a new stroke even without audio.
    if (!audio) return;
    if (!penOn_) {
        // The first frame of a stroke has no speed yet; the scratch starts quiet and follows.
        engine::audio::PlayOptions options;
        options.parameter = 0.0f;
        penVoice_ = audio->Play(PenSound, options).id;
        // A voice id of 0 means nothing started; the pen then stays off and the next frame of the
        // stroke tries again.
        penOn_ = penVoice_ != 0;
        penSpeed_ = 0.0f;
        lastPointer_ = pointer;
        return;
    }
    const float dt = engine::Time::deltaTime;
    // A frame without elapsed time, as in a pause, would divide by zero; the last speed stands.
    if (dt > 0.0f) {
        // Dividing by the area's scale makes the speed the same on every screen: 30 pixels in 1/60
        // second at scale 2 are 15 units, or 900 a second. The floor keeps a zero scale out of the
        // division.
        const float scale = std::max(handler->AreaScale(), 1e-3f);
        penSpeed_ = glm::distance(pointer, lastPointer_) / scale / dt; // reference pixels a second
        audio->SetParameter(engine::audio::VoiceHandle{penVoice_}, penSpeed_);
    }
    lastPointer_ = pointer;
}

void DrawPanelFeedback::OnDisable() {
    // Update is what normally stops the pen, and it does not run on a disabled component, so the
    // scratch would play on.
    StopPen();
}
