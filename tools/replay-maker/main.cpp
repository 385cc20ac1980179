// replay-maker: plays level one headless from the launch scene to the end panel as a player would, and
// writes every touch it made as a replay script (content/Replays/level1-*.txt) that the game plays back
// frame for frame with `--input`.
//
//   replay-maker OUT.txt [--choices first|second|DIGITS] [--seed N] [--content DIR] [--help] [--version]
//
// The player waits for the game like a person: it taps Start once the start panel is up, taps a dialogue
// on when its next button shows, and draws once the draw panel takes strokes (the camera has arrived),
// each a little while after it became possible, so that a replay still meets the game if a scene runs a
// few frames differently. What it draws are made-up drawings of the scene's symbols (the drawing variants
// of `gesture-tool vary`, from the symbols' recorded scripts in GestureSet/*.input), placed in the middle
// of the draw area; in the faceless scenes the face parts in the order the face asks for them, each on its
// spot of the blank head. A variant is drawn only when the game's recognizer takes it for the symbol it is
// meant to be; the log line of every recognition is checked as the level plays.
//
// --choices picks the symbol of every two-choice scene: "first" (the default) the set's choice-one
// symbol everywhere, "second" the choice-two one, or one digit per scene, 1 or 2 ("12121").
// The script also carries comment lines "# shot NAME fN": frames worth a screenshot (each scene's drawing
// just before it is submitted, each ending, the start and end panels). scripts/run.sh uses them. Its last
// line, "fN end", ends a run that plays it once the end panel is up.
// Exit codes: 0 written, 1 the level could not be played through (the reason on standard error), 2 bad usage.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "DrawingVariants.h"
#include "QuillVersion.h"
#include "app/Boot.h"
#include "dialogue/DialogueManager.h"
#include "dialogue/DialoguePanelController.h"
#include "faceless/FacelessCharacterController.h"
#include "flow/LevelManager.h"
#include "gestures/FacePart.h"
#include "gestures/FacelessInstructionPanelController.h"
#include "gestures/GestureInputHandler.h"
#include "gestures/GestureManager.h"
#include "loading/FadingPanel.h"
#include "loading/LoadingScreen.h"
#include "platform/core/Application.h"
#include "platform/core/ContentError.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/graphics/scene/Camera.h"
#include "platform/graphics/scene/CameraBrain.h"
#include "platform/host/Engine.h"
#include "platform/input/model/Input.h"
#include "platform/input/model/ScriptedInput.h"
#include "platform/physics/BoxCollider.h"
#include "platform/recognizer/Recognizer.h"
#include "platform/serialize/Settings.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace fs = std::filesystem;
using engine::PointerEvent;

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr long kMaxFrames = 60L * 60 * 10; // ten minutes of game time
// Waits before acting, in frames: how long a possible action stays possible before the player takes it.
constexpr long kTapMargin = 24;   // a start panel fully shown, a dialogue's next button
constexpr long kDrawMargin = 36;  // a drawing phase taking strokes
constexpr long kPartMargin = 18;  // the next face part, after the one before was taken
constexpr long kTapHold = 6;      // a tap is pressed this long
constexpr long kSubmitDelay = 12; // from lifting the finger after a drawing to tapping Submit
constexpr long kShotBeforeHandOver = 80;

struct Failure {
    std::string what;
};

constexpr const char* kHelp =
    "usage: replay-maker OUT.txt [--choices first|second|DIGITS] [--seed N] [--content DIR]\n"
    "Plays level one headless from the launch scene to the end panel as a player would, and writes every\n"
    "touch it made to OUT.txt as a replay the game plays back with --input.\n"
    "  OUT.txt                  the replay to write (replaced only once the level has been played through)\n"
    "  --choices first|second|DIGITS\n"
    "                           the symbol drawn in each two-choice scene: the set's choice-one symbol\n"
    "                           everywhere (first, the default), the choice-two one (second), or one\n"
    "                           digit per scene in playing order, 1 or 2 (\"12121\")\n"
    "  --seed N                 the seed of the made-up drawings (default 1)\n"
    "  --content DIR            the content folder (default: the one this build was made from)\n"
    "  --help                   show this text and exit\n"
    "  --version                show the version and exit\n"
    "Exit codes: 0 written, 1 the level could not be played through (the reason on standard error), 2 bad\n"
    "usage.\n";

// Bad usage: the reason and the usage on standard error, exit code 2. Without a reason (--help) the text
// goes to standard output and the exit code is 0.
[[noreturn]] void Usage(const std::string& why) {
    if (why.empty()) {
        std::fputs(kHelp, stdout);
        std::exit(0);
    }
    std::fprintf(stderr, "replay-maker: %s\n%s", why.c_str(), kHelp);
    std::exit(2);
}

std::string Fixed(double v, int decimals) {
    char b[64];
    std::snprintf(b, sizeof b, "%.*f", decimals, v);
    return b;
}

// A touch script written as it is played: each event goes to the live input source with the very
// coordinates its line will read back as.
class Recorder {
public:
    explicit Recorder(std::shared_ptr<engine::ScriptedInput> live) : live_(std::move(live)) {}

    void Comment(const std::string& text) { lines_.push_back("# " + text); }
    void Shot(const std::string& name, long frame) {
        lines_.push_back("# shot " + name + " f" + std::to_string(frame));
    }

    void Press(long frame, glm::vec2 p) { Event(frame, PointerEvent::Kind::Down, p, "press"); }
    void Move(long frame, glm::vec2 p) { Event(frame, PointerEvent::Kind::Move, p, "move"); }
    void Release(long frame) {
        Require(frame);
        live_->AddAtFrame(frame, PointerEvent::Kind::Up, last_.x, last_.y, true);
        lines_.push_back("f" + std::to_string(frame) + " release");
        last_frame_ = frame;
    }
    void Tap(long frame, glm::vec2 p) {
        Press(frame, p);
        Release(frame + kTapHold);
    }
    long LastFrame() const { return last_frame_; }
    const std::vector<std::string>& Lines() const { return lines_; }

private:
    void Require(long frame) {
        if (frame < last_frame_) throw Failure{"events out of order at frame " + std::to_string(frame)};
    }
    void Event(long frame, PointerEvent::Kind kind, glm::vec2 p, const char* word) {
        Require(frame);
        const std::string x = Fixed(p.x, 1), y = Fixed(p.y, 1);
        const glm::vec2 read(static_cast<float>(std::strtod(x.c_str(), nullptr)),
                             static_cast<float>(std::strtod(y.c_str(), nullptr)));
        live_->AddAtFrame(frame, kind, read.x, read.y, true);
        lines_.push_back("f" + std::to_string(frame) + " " + word + " " + x + " " + y);
        last_ = read;
        last_frame_ = frame;
    }

    std::shared_ptr<engine::ScriptedInput> live_;
    std::vector<std::string> lines_;
    glm::vec2 last_{0.0f};
    long last_frame_ = 0;
};

// One drawing as timed strokes: screen pixels per frame, frames counted from 0.
struct Drawing {
    struct Step {
        long frame;
        PointerEvent::Kind kind;
        glm::vec2 p;
    };
    std::vector<Step> steps;
    std::string summary;

    glm::vec2 Lo() const {
        glm::vec2 lo(1e30f);
        for (const auto& s : steps)
            lo = glm::min(lo, s.p);
        return lo;
    }
    glm::vec2 Hi() const {
        glm::vec2 hi(-1e30f);
        for (const auto& s : steps)
            hi = glm::max(hi, s.p);
        return hi;
    }
    // Scaled about its middle so that its larger side is `size`, moved so its middle is `centre`.
    Drawing Placed(glm::vec2 centre, float size) const {
        const glm::vec2 lo = Lo(), hi = Hi(), middle = (lo + hi) * 0.5f;
        const float scale = size / std::max(1.0f, std::max(hi.x - lo.x, hi.y - lo.y));
        Drawing d = *this;
        for (auto& s : d.steps)
            s.p = centre + (s.p - middle) * scale;
        return d;
    }
    // The points the game records: one per frame held, as (x, -y) with the stroke's number.
    std::vector<engine::recognizer::Point> Points() const {
        std::vector<engine::recognizer::Point> out;
        int stroke = -1;
        bool down = false;
        for (const auto& s : steps) {
            if (s.kind == PointerEvent::Kind::Down) {
                ++stroke;
                down = true;
            }
            if (s.kind == PointerEvent::Kind::Up)
                down = false;
            else if (down)
                out.push_back({s.p.x, -s.p.y, stroke});
        }
        return out;
    }
};

Drawing FromScript(const engine::ScriptedInput& script) {
    Drawing d;
    long first = -1;
    glm::vec2 last(0.0f);
    for (const auto& e : script.events()) {
        if (!e.byFrame) throw Failure{"a drawing script gives times, not frames"};
        if (first < 0) first = e.frame;
        glm::vec2 p(e.pointer.x, e.pointer.y);
        if (e.pointer.kind == PointerEvent::Kind::Up) p = last;
        d.steps.push_back({e.frame - first, e.pointer.kind, p});
        last = p;
    }
    return d;
}

// The symbol's strokes as its recorded script draws them.
std::vector<DrawingVariants::Stroke> Strokes(const engine::ScriptedInput& script) {
    std::vector<DrawingVariants::Stroke> strokes;
    bool down = false;
    for (const auto& e : script.events()) {
        const glm::vec2 p(e.pointer.x, e.pointer.y);
        if (e.pointer.kind == PointerEvent::Kind::Down) {
            strokes.emplace_back();
            strokes.back().push_back(p);
            down = true;
        } else if (e.pointer.kind == PointerEvent::Kind::Move && down) {
            if (strokes.back().back() != p) strokes.back().push_back(p);
        } else if (e.pointer.kind == PointerEvent::Kind::Up) {
            down = false;
        }
    }
    std::erase_if(strokes, [](const auto& s) { return s.size() < 2; });
    return strokes;
}

std::uint32_t Hash(const std::string& s) {
    std::uint32_t h = 2166136261u;
    for (const unsigned char c : s)
        h = (h ^ c) * 16777619u;
    return h;
}

// Made-up drawings of one symbol, and the size its template is drawn at.
struct Symbol {
    std::string name, script;
    std::unique_ptr<DrawingVariants> variants;
    float templateSize = 0;
    int drawn = 0;
};

class Player {
public:
    Player(engine::Runtime& rt, std::string choices, unsigned seed,
           std::shared_ptr<engine::ScriptedInput> live)
        : rt_(rt), choices_(std::move(choices)), seed_(seed), rec_(std::move(live)) {}

    void Play();
    const Recorder& Record() const { return rec_; }
    long EndFrame() const { return endFrame_; }

private:
    long Now() const { return rt_.frameCount(); }
    void Step() {
        rt_.RunFrame(kDt);
        if (engine::Application::quitRequested()) throw Failure{"the game quit"};
        CheckLog();
    }
    void StepUntil(long frame) {
        while (Now() < frame)
            Step();
    }
    // Steps until `ready` has held for `margin` frames in a row; fails naming `what` after kMaxFrames.
    void WaitFor(const std::string& what, long margin, const std::function<bool()>& ready);
    glm::vec2 CentreOf(const std::string& objectName) const;
    glm::vec2 CentreOf(engine::GameObject* go, const std::string& what) const;
    std::string SceneLabel() const;
    void CheckLog();

    void StartLevel();
    void PlayScenario(int index);
    // Taps the dialogue on whenever it waits for the player; true once `done` holds.
    bool DialogueTapOrDone(const std::function<bool()>& done);
    void DrawChoice();
    void DrawFace();
    // Draws one made-up drawing of `symbol` with its middle at `centre`, from `minSize` to `size` pixels
    // across, then taps Submit; returns the frame of the tap.
    long DrawAndSubmit(Symbol& symbol, glm::vec2 centre, float minSize, float size,
                       const std::string& expected);
    Symbol& SymbolFor(const std::string& gestureName);
    static bool TakesStrokes();

    engine::Runtime& rt_;
    std::string choices_;
    unsigned seed_;
    Recorder rec_;
    std::vector<std::unique_ptr<Symbol>> symbols_;
    std::vector<std::string> recognitions_; // log lines of recognitions, in order
    size_t logSeen_ = 0;
    std::unique_ptr<engine::Log::Capture> log_ = std::make_unique<engine::Log::Capture>();
    long endFrame_ = 0;
    int twoChoiceScenes_ = 0; // played so far
};

void Player::CheckLog() {
    const auto& lines = log_->Lines();
    for (; logSeen_ < lines.size(); ++logSeen_) {
        const std::string& line = lines[logSeen_];
        if (line.find("rror") != std::string::npos) throw Failure{"the game logged: " + line};
        if (line.find(" // center ") != std::string::npos) recognitions_.push_back(line);
    }
}

void Player::WaitFor(const std::string& what, long margin, const std::function<bool()>& ready) {
    const long give = Now() + kMaxFrames / 4;
    long held = 0;
    while (held < margin) {
        if (Now() > give) throw Failure{SceneLabel() + ": waited a long time for " + what};
        Step();
        held = ready() ? held + 1 : 0;
    }
}

glm::vec2 Player::CentreOf(engine::GameObject* go, const std::string& what) const {
    if (!go) throw Failure{SceneLabel() + ": no " + what + " to tap"};
    auto* rect = go->GetComponent<engine::RectTransform>();
    if (!rect) throw Failure{SceneLabel() + ": " + what + " has no RectTransform"};
    const auto r = rect->GetScreenRect();
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

glm::vec2 Player::CentreOf(const std::string& objectName) const {
    return CentreOf(rt_.Find(objectName), objectName);
}

std::string Player::SceneLabel() const {
    const engine::Scene* s = rt_.activeScene();
    return s ? s->name() : std::string("no scene");
}

bool Player::TakesStrokes() {
    const GestureManager* m = GestureManager::Instance();
    if (!m || !m->IsDrawing() || !m->InputHandler() || !m->InputHandler()->canInput) return false;
    const engine::CameraBrain* brain = engine::CameraBrain::main();
    return !brain || !brain->isBlending();
}

void Player::StartLevel() {
    // The loading view lies over the start panel until it has faded out.
    WaitFor("the start panel", kTapMargin, [] {
        const LoadingScreen* loading = LoadingScreen::Instance();
        if (loading && loading->loadingScreen && loading->loadingScreen->activeInHierarchy()) return false;
        const LevelManager* lm = LevelManager::Instance();
        if (!lm || !lm->startPanel || !lm->startPanel->gameObject()->activeInHierarchy()) return false;
        const engine::CanvasGroup* g = lm->startPanel->canvasGroup.Get();
        return !g || g->alpha >= 1.0f;
    });
    const long tap = Now() + 1;
    rec_.Shot("start-panel", Now());
    rec_.Comment("Start (" + Fixed(tap * kDt, 2) + " s)");
    rec_.Tap(tap, CentreOf("StartButton"));
    StepUntil(rec_.LastFrame());
    WaitFor("the level to start", 1,
            [] { return LevelManager::Instance() && LevelManager::Instance()->IsStarted(); });
}

bool Player::DialogueTapOrDone(const std::function<bool()>& done) {
    long held = 0;
    const long give = Now() + kMaxFrames / 4;
    while (!done()) {
        if (Now() > give) throw Failure{SceneLabel() + ": the scene stopped going on"};
        const DialogueManager* dm = DialogueManager::Instance();
        const DialoguePanelController* panel = dm ? dm->CurrentDialoguePanel() : nullptr;
        const bool waiting = dm && dm->IsShowingDialogue() && panel && panel->AwaitsNextClick();
        held = waiting ? held + 1 : 0;
        if (held >= kTapMargin) {
            const long tap = Now() + 1;
            rec_.Comment(SceneLabel() + ": the dialogue on (" + Fixed(tap * kDt, 2) + " s)");
            rec_.Tap(tap, CentreOf(panel->NextButton(), "the dialogue's next button"));
            StepUntil(rec_.LastFrame());
            held = 0;
            continue;
        }
        Step();
    }
    return true;
}

Symbol& Player::SymbolFor(const std::string& gestureName) {
    for (auto& s : symbols_)
        if (s->name == gestureName) return *s;
    const GestureInputHandler* handler = GestureManager::Instance()->InputHandler();
    auto it = handler->DictGestures().find(gestureName);
    if (it == handler->DictGestures().end() || !it->second.GestureTextAsset())
        throw Failure{SceneLabel() + ": the gesture set has no template for \"" + gestureName + "\""};
    auto symbol = std::make_unique<Symbol>();
    symbol->name = gestureName;
    symbol->script = it->second.GestureTextAsset()->name + ".input";
    const std::string path = engine::Resources::FullPath(symbol->script);
    std::shared_ptr<engine::ScriptedInput> script;
    try {
        script = engine::ScriptedInput::FromFile(path);
    } catch (const engine::ContentError& e) {
        throw Failure{std::string(e.what()) +
                      " (each template needs the script it was recorded from beside it)"};
    }
    const std::vector<DrawingVariants::Stroke> strokes = Strokes(*script);
    if (strokes.empty()) throw Failure{path + ": the script draws no stroke"};
    const Drawing original = FromScript(*script);
    const glm::vec2 size = original.Hi() - original.Lo();
    symbol->templateSize = std::max(size.x, size.y);
    symbol->variants = std::make_unique<DrawingVariants>(strokes, seed_ ^ Hash(gestureName));
    symbols_.push_back(std::move(symbol));
    return *symbols_.back();
}

long Player::DrawAndSubmit(Symbol& symbol, glm::vec2 centre, float minSize, float size,
                           const std::string& expected) {
    const GestureInputHandler* handler = GestureManager::Instance()->InputHandler();
    const engine::Rect area = handler->DrawArea();
    // The first variant the game's recognizer takes for the symbol, with room to spare.
    std::optional<Drawing> drawing;
    for (int tries = 0; tries < 40 && !drawing; ++tries) {
        std::string summary;
        const std::string text = symbol.variants->Next(summary);
        ++symbol.drawn;
        const Drawing made = FromScript(*engine::ScriptedInput::Parse(text, symbol.name + " variant"));
        // A symbol keeps the size its made-up player drew it at, within [minSize, size].
        const glm::vec2 extent = made.Hi() - made.Lo();
        const float across = std::clamp(std::max(extent.x, extent.y), std::min(minSize, size), size);
        Drawing d = made.Placed(centre, across);
        d.summary = "variant " + std::to_string(symbol.drawn) + " (" + summary + "), drawn " +
                    Fixed(across, 0) + " px across at " + Fixed(centre.x, 0) + ", " + Fixed(centre.y, 0);
        bool inside = true;
        for (const auto& s : d.steps)
            inside = inside && handler->IsInsideDrawArea(s.p);
        if (!inside) continue;
        const engine::recognizer::PointCloud cloud("", d.Points());
        if (!cloud.IsUsable()) continue;
        const auto result = engine::recognizer::Recognizer::Classify(cloud, handler->TrainingSet());
        auto it = handler->DictGestures().find(result.gestureClass);
        if (result.gestureClass == symbol.name && it != handler->DictGestures().end() &&
            result.score >= it->second.MinPassingScore() + 0.05f)
            drawing = d;
    }
    if (!drawing)
        throw Failure{SceneLabel() + ": no made-up drawing of \"" + symbol.name +
                      "\" in forty fits the draw area (" + Fixed(area.width, 0) + " x " +
                      Fixed(area.height, 0) + ") and is recognised"};

    const long start = Now() + 1;
    rec_.Comment(SceneLabel() + ": " + expected + " (" + Fixed(start * kDt, 2) + " s), " + drawing->summary);
    for (const auto& s : drawing->steps) {
        if (s.kind == PointerEvent::Kind::Down)
            rec_.Press(start + s.frame, s.p);
        else if (s.kind == PointerEvent::Kind::Move)
            rec_.Move(start + s.frame, s.p);
        else
            rec_.Release(start + s.frame);
    }
    const long submit = rec_.LastFrame() + kSubmitDelay;
    StepUntil(submit - 1);
    const std::string label = SceneLabel().substr(SceneLabel().find('_') + 1);
    const size_t before = recognitions_.size();
    rec_.Comment(SceneLabel() + ": Submit");
    rec_.Tap(submit, CentreOf("SubmitButton"));
    StepUntil(rec_.LastFrame());
    if (recognitions_.size() == before) throw Failure{SceneLabel() + ": Submit recognised nothing"};
    const std::string& line = recognitions_.back();
    if (line.rfind(symbol.name + " ", 0) != 0)
        throw Failure{SceneLabel() + ": drew \"" + symbol.name + "\" and the game recognised: " + line};
    return submit;
}

void Player::DrawChoice() {
    WaitFor(SceneLabel() + "'s drawing phase", kDrawMargin, TakesStrokes);
    const GestureInputHandler* handler = GestureManager::Instance()->InputHandler();
    // The digits go to the two-choice scenes in playing order.
    if (twoChoiceScenes_ >= static_cast<int>(choices_.size()))
        throw Failure{SceneLabel() + ": --choices names " + std::to_string(choices_.size()) +
                      " two-choice scenes and the level has more"};
    const int choice = choices_[static_cast<size_t>(twoChoiceScenes_++)] - '1';
    std::string name;
    for (const auto& [gesture, data] : handler->DictGestures())
        if (data.Index() == choice) name = gesture;
    if (name.empty())
        throw Failure{SceneLabel() + ": the gesture set has no symbol for choice " +
                      std::to_string(choice + 1)};
    const engine::Rect area = handler->DrawArea();
    const glm::vec2 centre(area.x + area.width * 0.5f, area.y + area.height * 0.5f);
    const float size = std::min(480.0f, 0.6f * std::min(area.width, area.height));
    const long submit =
        DrawAndSubmit(SymbolFor(name), centre, 300.0f, size, name + ", choice " + std::to_string(choice + 1));
    rec_.Shot(SceneLabel().substr(SceneLabel().find('_') + 1) + "-draw", submit - 1);
}

void Player::DrawFace() {
    // Two eyes, two eyebrows and a mouth, each on its spot of the head (fractions of its collider's size).
    struct Part {
        FacePart part;
        float fx, fy, scale;
    };
    const Part parts[] = {{FacePart::Eyes, -0.21f, 0.07f, 0.9f},
                          {FacePart::Eyes, 0.21f, 0.07f, 1.05f},
                          {FacePart::Eyebrows, -0.21f, 0.27f, 1.0f},
                          {FacePart::Eyebrows, 0.21f, 0.27f, 0.9f},
                          {FacePart::Mouth, 0.0f, -0.22f, 1.0f}};
    WaitFor(SceneLabel() + "'s face drawing", kDrawMargin, TakesStrokes);
    auto faces = rt_.FindObjectsOfType<FacelessCharacterController>(true);
    if (faces.size() != 1 || !faces.front()->facelessHead)
        throw Failure{SceneLabel() + ": expected one faceless character with a head"};
    engine::GameObject* head = faces.front()->facelessHead.Get();
    const auto* box = head->GetComponent<engine::BoxCollider>();
    if (!box) throw Failure{SceneLabel() + ": the faceless head has no BoxCollider"};
    const GestureInputHandler* handler = GestureManager::Instance()->InputHandler();
    long lastSubmit = 0;
    for (size_t k = 0; k < std::size(parts); ++k) {
        const Part& part = parts[k];
        const int asked = GestureManager::Instance()->CurrentFacelessIndex();
        if (asked != FacePartIndex(part.part))
            throw Failure{SceneLabel() + ": the face asks for part " + std::to_string(asked) +
                          " where part " + std::to_string(FacePartIndex(part.part)) + " was expected"};
        // The set's name for the part: its plural, or its singular ("Eye").
        std::string name;
        for (const std::string_view n : {NamesOf(part.part).name, NamesOf(part.part).singular})
            if (name.empty() && !n.empty() && handler->DictGestures().count(std::string(n))) name = n;
        if (name.empty())
            throw Failure{SceneLabel() + ": the face-part set has no \"" +
                          std::string(NamesOf(part.part).name) + "\""};
        if (k > 0) WaitFor("the next face part", kPartMargin, TakesStrokes);
        const glm::vec3 world =
            head->transform()->TransformPoint(glm::vec3(part.fx * box->size.x, part.fy * box->size.y, 0.0f));
        const glm::vec3 screen = engine::Camera::main()->WorldToScreenPoint(world);
        Symbol& symbol = SymbolFor(name);
        const float across = symbol.templateSize * part.scale;
        lastSubmit = DrawAndSubmit(symbol, glm::vec2(screen.x, screen.y), across, across, name);
    }
    bool done = false;
    for (const auto& line : log_->Lines())
        done = done || line == "Done!";
    if (!done) throw Failure{SceneLabel() + ": five face parts drawn and the face is not complete"};
    rec_.Shot(SceneLabel().substr(SceneLabel().find('_') + 1) + "-draw", lastSubmit - 1);
}

void Player::PlayScenario(int index) {
    LevelManager* lm = LevelManager::Instance();
    const std::string wanted =
        lm->CurrentLevelData()->LevelScenarios()[static_cast<size_t>(index)].SceneName();
    WaitFor("scene " + wanted, 1, [&] {
        return rt_.activeScene() && rt_.activeScene()->name() == wanted && GestureManager::Instance();
    });
    rec_.Comment(wanted + " loaded in frame " + std::to_string(Now()));
    DialogueTapOrDone(TakesStrokes);
    const bool faceless = [] {
        return !GestureManager::Instance()->InputHandler()->DictGestures().empty() &&
               GestureManager::Instance()->facelessInstructionPanel &&
               GestureManager::Instance()->facelessInstructionPanel->gameObject()->activeInHierarchy();
    }();
    if (faceless)
        DrawFace();
    else
        DrawChoice();
    DialogueTapOrDone([&] {
        return lm->CurrentScenarioIndex() != index ||
               (lm->endPanel && lm->endPanel->gameObject()->activeInHierarchy());
    });
    rec_.Shot(wanted.substr(wanted.find('_') + 1) + "-ending", Now() - kShotBeforeHandOver);
}

void Player::Play() {
    StartLevel();
    LevelManager* lm = LevelManager::Instance();
    if (!lm->CurrentLevelData()) throw Failure{"no level asset was loaded"};
    const int count = static_cast<int>(lm->CurrentLevelData()->LevelScenarios().size());
    for (int i = 0; i < count; ++i)
        PlayScenario(i);
    if (twoChoiceScenes_ != static_cast<int>(choices_.size()))
        throw Failure{"--choices names " + std::to_string(choices_.size()) +
                      " two-choice scenes and the level has " + std::to_string(twoChoiceScenes_)};
    WaitFor("the end panel", kTapMargin, [lm] {
        if (!lm->endPanel || !lm->endPanel->gameObject()->activeInHierarchy()) return false;
        const engine::CanvasGroup* g = lm->endPanel->canvasGroup.Get();
        return !g || g->alpha >= 1.0f;
    });
    endFrame_ = Now();
    rec_.Shot("end-panel", endFrame_);
    if (engine::Settings::GetInt("CurrentLevelDataIndex", 1) != 2)
        throw Failure{"the level ended without storing level 2"};
}

} // namespace

int main(int argc, char** argv) {
    std::string out, choices = "11111", content = QUILL_CONTENT_DIR, choicesArg = "first";
    unsigned seed = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) Usage(a + " needs a value");
            return argv[++i];
        };
        if (a == "--choices") {
            choicesArg = value();
            if (choicesArg == "first")
                choices = "11111";
            else if (choicesArg == "second")
                choices = "22222";
            else if (!choicesArg.empty() && choicesArg.find_first_not_of("12") == std::string::npos)
                choices = choicesArg;
            else
                Usage("--choices is first, second or digits 1 and 2, got '" + choicesArg + "'");
        } else if (a == "--seed") {
            const std::string v = value();
            char* end = nullptr;
            const unsigned long s = std::strtoul(v.c_str(), &end, 10);
            if (v.empty() || *end || v[0] == '-' || s > 0xffffffffUL)
                Usage("--seed needs a whole number, got '" + v + "'");
            seed = static_cast<unsigned>(s);
        } else if (a == "--content") {
            content = value();
        } else if (a == "--help" || a == "-h") {
            Usage("");
        } else if (a == "--version") {
            std::printf("replay-maker (Quillora) %s\n", QUILL_VERSION);
            return 0;
        } else if (!a.empty() && a[0] == '-') {
            Usage("unknown option '" + a + "'");
        } else if (out.empty()) {
            out = a;
        } else {
            Usage("one OUT.txt only");
        }
    }
    if (out.empty()) Usage("needs OUT.txt");

    // A fresh settings folder: the level starts at level 1 and nothing of the player's is touched.
    char dataTemplate[] = "/tmp/replay-maker-XXXXXX";
    if (!::mkdtemp(dataTemplate)) {
        std::fprintf(stderr, "replay-maker: cannot make a temporary folder\n");
        return 1;
    }
    const fs::path data = dataTemplate;
    int code = 0;
    try {
        engine::Log::SetEcho(false);
        auto live = std::make_shared<engine::ScriptedInput>();
        BootConfig config;
        config.contentRoot = content;
        config.dataDir = data.string();
        config.platform = engine::RuntimePlatform::Android;
        config.inputs = {live};
        Boot game(std::move(config));
        engine::Runtime& rt = game.runtime();

        Player player(rt, choices, seed, live);
        player.Play();

        std::string text;
        text += "# Level 1 from the launch scene to the end panel, drawing the " +
                (choicesArg == "first" || choicesArg == "second"
                     ? choicesArg + " symbol of every two-choice scene"
                     : "symbols of choices " + choices) +
                " and the faces part by part.\n";
        text += "# Made by replay-maker (tools/replay-maker) with --choices " + choicesArg + " --seed " +
                std::to_string(seed) +
                "; regenerate it when a scene's timing changes (docs/content-format.md, Replays).\n";
        text +=
            "# Frames at 60 a second; pixels from the bottom left of a 1080 x 1920 screen. Play it with\n";
        text += "#   game --platform android --input " + fs::path(out).filename().string() + "\n";
        text += "# Its last line ends the run with frame " + std::to_string(player.EndFrame() + 1) +
                ", once the end panel is up.\n";
        text += "mode touch\n";
        for (const std::string& line : player.Record().Lines())
            text += line + "\n";
        text += "f" + std::to_string(player.EndFrame() + 1) + " end\n";
        const fs::path tmp = out + ".tmp";
        {
            std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
            f << text;
            f.flush();
            if (!f) throw Failure{tmp.string() + ": cannot write"};
        }
        std::error_code ec;
        fs::rename(tmp, out, ec);
        if (ec) throw Failure{out + ": cannot write (" + ec.message() + ")"};
        std::printf("%s: level played to the end panel in frame %ld (%.1f s of game time)\n", out.c_str(),
                    player.EndFrame(), player.EndFrame() * kDt);
    } catch (const Failure& f) {
        std::fprintf(stderr, "replay-maker: %s\n", f.what.c_str());
        code = 1;
    } catch (const engine::ContentError& e) {
        std::fprintf(stderr, "replay-maker: content error: %s\n", e.what());
        code = 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "replay-maker: error: %s\n", e.what());
        code = 1;
    }
    std::error_code ec;
    fs::remove_all(data, ec);
    return code;
}
