#pragma once
// DrawPanelFeedback: how the draw panel answers the player - the look and sound of every answer to a
// submitted drawing, and the pen on paper while a finger draws. The gesture manager decides what to say
// (GestureManager::OnAnswered); this component shows it.
//
//   a miss       the "no" sound; the ink flashes `missInkColor` and fades over `missInkFade` seconds;
//                `shaken` (the instruction strip) gives a small shake; each picture of what is asked
//                gives a punch, and with `trace` traces itself stroke by stroke, and the `demos` (large
//                faint pictures in the draw area, one per picture) show the same tracing where the
//                player draws, until a new stroke begins; the hint line shows the words it is given
//                until the next answer or phase
//   an accepted  the chime; the ink fades with the panel (`acceptedInkFade`); the chosen picture lights up
//                and grows, the others dim; the hint goes
//   the pen      while the input handler's press draws, the pen's scratch follows the finger's speed in
//                reference pixels (canvas units) per second; it stops when the finger lifts or leaves
//
// Everything moves on tweens, so it follows game time and holds while the game is paused. Without an
// audio system (most tests) it is silent; everything else is the same. Every reference is optional: a
// panel without a hint line, a strip or pictures answers with what it has.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/serialize/Archive.h"
#include "platform/tween/Tween.h"

class GestureInputHandler;
class GestureSymbolImage;
namespace engine {
class CanvasGroup;
class LineRenderer;
class RectTransform;
class Text;
} // namespace engine

class DrawPanelFeedback : public engine::Behaviour {
public:
    static constexpr const char* PenSound = "PenScratch";
    static constexpr const char* AcceptedSound = "Accepted";
    static constexpr const char* MissSound = "Rejected";

    // A submitted drawing was not taken: `hint` says what is asked (empty shows none), `pictures` are the
    // pictures of what is asked, which trace themselves when `trace` is set; with `demo` as well, the
    // draw area shows them large.
    void Missed(const std::string& hint, std::span<GestureSymbolImage* const> pictures, bool trace,
                bool demo = false);
    // A submitted drawing was taken: `chosen` (may be null) lights up, `others` dim.
    void Accepted(GestureSymbolImage* chosen, std::span<GestureSymbolImage* const> others);
    // Back to rest for a new phase: pictures, strip and hint as they were, no trace, no pen.
    void Reset();

    // What shows now, for tests: the hint's words and whether it is up.
    const std::string& Hint() const { return hintShown_; }
    bool HintShown() const { return hintUp_; }
    bool DemoShown() const { return demoUp_; }
    // Ink that is fading: lines taken from the drawing, destroyed when their fade ends.
    int FadingInk() const;
    // The latest answer's sound and the voice it plays on (0 without an audio system).
    const std::string& LastSound() const { return lastSound_; }
    std::uint32_t LastSoundVoice() const { return lastVoice_; }
    // The pen: whether its scratch plays, and the finger speed it was last given (reference pixels a
    // second).
    bool PenPlaying() const;
    float PenSpeed() const { return penSpeed_; }

    void Serialize(engine::Archive& ar) override;

    // Editor values.
    engine::Ref<GestureInputHandler> inputHandler;
    engine::Ref<engine::Text> hintText;
    engine::Ref<engine::CanvasGroup> hintGroup;
    engine::Ref<engine::RectTransform> shaken;
    std::vector<engine::Ref<GestureSymbolImage>> demos;
    engine::Ref<engine::CanvasGroup> demoGroup;
    glm::vec4 missInkColor{0.86f, 0.26f, 0.2f, 1.0f};
    float missInkFade = 0.7f;
    float acceptedInkFade = 0.3f;
    float shakeDistance = 18.0f; // canvas units
    float shakeDuration = 0.4f;
    float traceDuration = 1.6f; // seconds a picture takes to trace itself once
    int traceTimes = 3;
    float litScale = 1.25f;
    glm::vec4 litColor{1.0f, 1.0f, 0.92f, 1.0f};
    float dimAlpha = 0.3f;

protected:
    void Update() override;
    void OnDisable() override;

private:
    struct Picture {
        engine::Ref<GestureSymbolImage> image;
        glm::vec3 restScale{1.0f};
        engine::Tween scale;
        engine::Tween color;
    };
    Picture& Touch(GestureSymbolImage* image);
    void RestPicture(Picture& p);
    void FadeInk(bool miss);
    void ShowHint(const std::string& hint);
    void HideHint();
    void Shake();
    void ShowDemo(std::span<GestureSymbolImage* const> pictures);
    void HideDemo();
    void StopPen();
    void Play(const char* sound);

    std::vector<Picture> pictures_;
    std::vector<engine::Ref<engine::LineRenderer>> fading_;
    std::string hintShown_;
    bool hintUp_ = false;
    engine::Tween hintFade_;
    engine::Tween hintPunch_;
    glm::vec3 hintRestScale_{1.0f};
    bool hintScaleKnown_ = false;
    engine::Tween shake_;
    bool demoUp_ = false;
    engine::Tween demoFade_;
    glm::vec2 shakenRest_{0.0f};

    // The pen: its voice, and where the finger was last frame.
    std::uint32_t penVoice_ = 0; // the audio system's voice handle, 0 for none
    float penSpeed_ = 0.0f;
    std::string lastSound_;
    std::uint32_t lastVoice_ = 0;
    bool penOn_ = false;
    glm::vec2 lastPointer_{0.0f};
};
