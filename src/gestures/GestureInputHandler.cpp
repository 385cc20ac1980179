#include "gestures/GestureInputHandler.h"

#include <algorithm>
#include <limits>

#include "gestures/GestureJudge.h"

#include "platform/core/ContentError.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/graphics/scene/Camera.h"
#include "platform/graphics/scene/CameraBrain.h"
#include "platform/graphics/scene/LineRenderer.h"
#include "platform/input/model/Input.h"
#include "platform/recognizer/DecimalText.h"
#include "platform/recognizer/TemplateError.h"
#include "platform/recognizer/TemplateReader.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiLayout.h"

using engine::recognizer::DecimalText;

namespace {

bool IsPhone(engine::RuntimePlatform p) {
    return p == engine::RuntimePlatform::Android || p == engine::RuntimePlatform::IPhonePlayer;
}

std::string SetName(const GestureDataSO& set) {
    return set.name.empty() ? std::string("gesture set") : set.name;
}

} // namespace

void GestureInputHandler::Serialize(engine::Archive& ar) {
    Behaviour::Serialize(ar);
    ar.Field("testGestureDataSO", testGestureDataSO);
    ar.Field("gestureOnScreenTemplate", gestureOnScreenTemplate);
    ar.Field("drawAreaTransform", drawAreaTransform);
    ar.Field("gestureContainer", gestureContainer);
    ar.Field("canInput", canInput);
}

std::string GestureInputHandler::Describe() const {
    return "GestureInputHandler on '" + GetName() + "'";
}

// The area is computed before the test set loads, because a set with a custom area resizes the
// element and computes it again.
void GestureInputHandler::Start() {
    platform = engine::Application::platform();
    ComputeDrawArea();
    if (testGestureDataSO) InitalizeData(testGestureDataSO);
}

engine::Rect GestureInputHandler::CurrentDrawArea(float* scaleOut) const {
    const int screenWidth = engine::Screen::width;
    const int screenHeight = engine::Screen::height;
    engine::Rect area;
    float scale = 1.0f;
    if (engine::RectTransform* element = drawAreaTransform.Get()) {
        const engine::gfx::Rect size = element->rect();
        const glm::vec2 anchored = element->anchoredPosition;
        // Canvas units become pixels by the canvas's scale, so the area is where the element is shown
        // on every screen size (1 on a canvas without a scaler).
        const engine::Canvas* canvas = engine::UiLayout::RootCanvasOf(element->gameObject());
        scale = canvas ? canvas->ScaleFactor(
                             glm::vec2(static_cast<float>(screenWidth), static_cast<float>(screenHeight)))
                       : 1.0f;
        // The horizontal centre keeps its half pixel on an odd width; the vertical one is whole pixels.
        area.x = static_cast<float>(screenWidth) * 0.5f + (anchored.x - size.width / 2.0f) * scale;
        area.y = static_cast<float>(screenHeight / 2) + (anchored.y - size.height / 2.0f) * scale;
        area.width = size.width * scale;
        area.height = size.height * scale;
    } else {
        area.x = 0.0f;
        area.y = 0.0f;
        area.width = static_cast<float>(screenWidth - screenWidth / 3);
        area.height = static_cast<float>(screenHeight);
    }
    if (scaleOut) *scaleOut = scale;
    return area;
}

void GestureInputHandler::ComputeDrawArea() {
    drawArea = CurrentDrawArea(&areaScale_);
}

void GestureInputHandler::FollowDrawArea() {
    float scale = 1.0f;
    const engine::Rect area = CurrentDrawArea(&scale);
    if (area == drawArea && scale == areaScale_) return;
    const engine::Rect from = drawArea;
    const float fromScale = areaScale_;
    drawArea = area;
    areaScale_ = scale;
    MoveDrawing(from, fromScale, area, scale);
    // A finger held through a rotation would go on from a place that has moved under it.
    if (press_ == Press::Drawing || press_ == Press::Waiting) press_ = Press::Spent;
}

void GestureInputHandler::MoveDrawing(const engine::Rect& from, float fromScale, const engine::Rect& to,
                                      float toScale) {
    if (points.empty()) return;
    // Where it was on the panel: the same place from the area's centre, in canvas units.
    const glm::vec2 fromCentre(from.x + from.width * 0.5f, from.y + from.height * 0.5f);
    const glm::vec2 toCentre(to.x + to.width * 0.5f, to.y + to.height * 0.5f);
    const float k = fromScale > 0.0f ? toScale / fromScale : 1.0f;
    glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (engine::recognizer::Point& p : points) {
        const glm::vec2 q = toCentre + (glm::vec2(p.x, -p.y) - fromCentre) * k;
        p.x = q.x;
        p.y = -q.y;
        lo = glm::min(lo, q);
        hi = glm::max(hi, q);
    }
    // A drawing that no longer fits the area (a rotation to a shorter one) is made smaller about the
    // area's centre, then moved inside it.
    const glm::vec2 span = hi - lo;
    float shrink = 1.0f;
    if (span.x > to.width) shrink = std::min(shrink, to.width / span.x);
    if (span.y > to.height) shrink = std::min(shrink, to.height / span.y);
    shrink *= shrink < 1.0f ? 0.98f : 1.0f; // off the edges, which do not all belong to the area
    const glm::vec2 lo2 = toCentre + (lo - toCentre) * shrink;
    const glm::vec2 hi2 = toCentre + (hi - toCentre) * shrink;
    glm::vec2 shift(0.0f);
    if (lo2.x < to.x)
        shift.x = to.x - lo2.x;
    else if (hi2.x >= to.Right())
        shift.x = to.Right() - 1.0f - hi2.x;
    if (lo2.y < to.y)
        shift.y = to.y - lo2.y;
    else if (hi2.y >= to.Top())
        shift.y = to.Top() - 1.0f - hi2.y;
    if (shrink != 1.0f || shift != glm::vec2(0.0f))
        for (engine::recognizer::Point& p : points) {
            const glm::vec2 q = toCentre + (glm::vec2(p.x, -p.y) - toCentre) * shrink + shift;
            p.x = q.x;
            p.y = -q.y;
        }
    PlaceLines();
}

void GestureInputHandler::PlaceLines() {
    // Line k holds the points of stroke k, one vertex each, in order.
    engine::Camera* camera = engine::Camera::main();
    if (!camera) throw engine::ContentError(*this, Describe() + ": no main camera to place the stroke lines");
    std::vector<int> count(gestureLinesRenderer.size(), 0);
    for (const engine::recognizer::Point& p : points)
        if (p.strokeId >= 0 && static_cast<size_t>(p.strokeId) < count.size()) ++count[p.strokeId];
    for (size_t k = 0; k < gestureLinesRenderer.size(); ++k)
        if (engine::LineRenderer* line = gestureLinesRenderer[k].Get()) line->SetPositionCount(count[k]);
    std::fill(count.begin(), count.end(), 0);
    for (const engine::recognizer::Point& p : points) {
        if (p.strokeId < 0 || static_cast<size_t>(p.strokeId) >= count.size()) continue;
        engine::LineRenderer* line = gestureLinesRenderer[p.strokeId].Get();
        const int i = count[p.strokeId]++;
        if (line) line->SetPosition(i, camera->ScreenToWorldPoint(glm::vec3(p.x, -p.y, LineDepth)));
    }
    if (!gestureLinesRenderer.empty()) vertexCount = count.back();
}

// The lower edges belong to the area and the upper ones do not, so an area of zero width or height
// contains no point.
bool GestureInputHandler::IsInsideDrawArea(glm::vec2 p) const {
    return p.x >= drawArea.x && p.x < drawArea.x + drawArea.width && p.y >= drawArea.y &&
           p.y < drawArea.y + drawArea.height;
}

void GestureInputHandler::InitalizeData(const std::shared_ptr<const GestureDataSO>& gestureData) {
    if (!gestureData) return;
    const GestureDataSO& set = *gestureData;
    trainingSet.clear();
    dictGestures.clear();
    // Whatever happens below, the classifier matches the templates that are loaded.
    struct Rebuild {
        GestureInputHandler& h;
        ~Rebuild() { h.classifier_ = engine::recognizer::FastClassifier(h.trainingSet); }
    } rebuild{*this};

    const auto& entries = set.GesturesData();
    for (size_t i = 0; i < entries.size(); ++i) {
        const GestureData& entry = entries[i];
        const std::string name = "entry " + std::to_string(i) + " \"" + entry.GestureName() + "\"";
        if (!entry.GestureTextAsset()) throw engine::ContentError(SetName(set), name + ": no template file");
        const engine::TextAsset& text = *entry.GestureTextAsset();
        try {
            // A template file may hold several drawings of its symbol; each is a template of its own.
            for (auto& cloud : engine::recognizer::TemplateReader::ReadAll(text.text, text.name + ".xml"))
                trainingSet.push_back(std::move(cloud));
        } catch (engine::ContentError& e) {
            e.Within(SetName(set) + ": " + name);
            throw;
        }
        if (!dictGestures.emplace(entry.GestureName(), entry).second)
            throw engine::ContentError(SetName(set), name + ": the name is already used by an earlier entry");
    }
    if (set.UseCustomDrawArea()) {
        engine::RectTransform* element = drawAreaTransform.Get();
        if (!element)
            throw engine::ContentError(SetName(set), "useCustomDrawArea needs a draw-area element, and " +
                                                         Describe() + " has no drawAreaTransform");
        const engine::Rect& r = set.CustomRectSize();
        element->anchoredPosition = glm::vec2(r.x, r.y);
        element->SetSize(glm::vec2(r.width, r.height));
        ComputeDrawArea();
    }
}

void GestureInputHandler::Update() {
    FollowDrawArea();
    stroking_ = false;
    if (!canInput) {
        press_ = Press::None; // a press made before input was on never draws
        return;
    }
    // While the camera still travels to a new view a line would be laid on a moving picture: no strokes
    // begin and no points are added until it has arrived.
    const engine::CameraBrain* brain = engine::CameraBrain::main();
    const bool blending = brain && brain->isBlending();
    const bool held = engine::Input::GetMouseButton(0);
    if (engine::Input::GetMouseButtonDown(0))
        press_ = blending ? Press::Spent : Press::Waiting;
    else if (!held)
        press_ = Press::None;
    if (blending) return;
    if (IsPhone(platform)) {
        if (engine::Input::touchCount() > 0)
            virtualKeyPosition = glm::vec3(engine::Input::GetTouch(0).position, 0.0f);
    } else if (held) {
        const glm::vec3 mouse = engine::Input::mousePosition();
        virtualKeyPosition = glm::vec3(mouse.x, mouse.y, 0.0f);
    }
    if (!held || !IsInsideDrawArea(glm::vec2(virtualKeyPosition))) return;

    // Each press its own stroke, begun where it is first inside the area.
    if (press_ == Press::Waiting) {
        BeginStroke();
        press_ = Press::Drawing;
    }
    engine::LineRenderer* line = currentGestureLineRenderer.Get();
    if (press_ != Press::Drawing || !line) return;
    const float x = virtualKeyPosition.x;
    const float y = virtualKeyPosition.y;
    points.push_back({x, -y, strokeId});
    ++vertexCount;
    line->SetPositionCount(vertexCount);
    engine::Camera* camera = engine::Camera::main();
    if (!camera) throw engine::ContentError(*this, Describe() + ": no main camera to place the stroke lines");
    line->SetPosition(vertexCount - 1, camera->ScreenToWorldPoint(glm::vec3(x, y, LineDepth)));
    stroking_ = true;
}

void GestureInputHandler::BeginStroke() {
    if (!gestureOnScreenTemplate)
        throw engine::ContentError(*this, Describe() + ": gestureOnScreenTemplate is not set");
    engine::Transform* container = gestureContainer.Get();
    const glm::vec3 position = container ? container->position() : glm::vec3(0.0f);
    const glm::quat rotation = container ? container->rotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    engine::GameObject* go = engine::Runtime::Get().Instantiate(*gestureOnScreenTemplate, position, rotation);
    engine::LineRenderer* line = go->GetComponentInChildren<engine::LineRenderer>(true);
    if (!line) {
        engine::Object::Destroy(go);
        throw engine::ContentError(gestureOnScreenTemplate->file(),
                                   "the stroke line template has no LineRenderer");
    }
    // Room for a long stroke up front: a held frame adds a point and a vertex, and should not
    // have to grow the arrays (a stroke held for 17 seconds at 60 frames a second still fits).
    constexpr std::size_t StrokeRoom = 1024;
    line->ReservePositions(static_cast<int>(StrokeRoom));
    if (points.capacity() - points.size() < StrokeRoom / 2) points.reserve(points.size() + StrokeRoom);
    ++strokeId;
    currentGestureLineRenderer = line;
    gestureLinesRenderer.emplace_back(line);
    vertexCount = 0;
}

std::string GestureInputHandler::FormatMessage(const std::string& gestureClass, float score, glm::vec3 center,
                                               int lines) {
    return gestureClass + " " + DecimalText::FormatShortest(score) + " // center  (" +
           DecimalText::FormatShortest(center.x) + ", " + DecimalText::FormatShortest(center.y) + ", " +
           DecimalText::FormatShortest(center.z) + ") // lines count " + std::to_string(lines);
}

void GestureInputHandler::Recognize() {
    // A drawing without strokes has no centre; it stays at the origin rather than 0/0.
    glm::vec3 center(0.0f);
    int lineCount = 0;
    for (const auto& ref : gestureLinesRenderer) {
        if (engine::LineRenderer* line = ref.Get()) {
            center += line->bounds().center();
            ++lineCount;
        }
    }
    if (lineCount > 0) center /= static_cast<float>(lineCount);

    const engine::recognizer::PointCloud candidate("", points);
    const engine::recognizer::Result result = classifier_.Classify(candidate);

    message = FormatMessage(result.gestureClass, result.score, center, lineCount);
    engine::Log::Write(engine::Log::Debug, message);

    GestureAnswer answer;
    answer.gestureClass = result.gestureClass;
    answer.score = result.score;
    const auto it = dictGestures.find(result.gestureClass);
    const bool accepted =
        it != dictGestures.end() &&
        GestureJudge::Accepts(GestureJudge::Entry{it->second.MinPassingScore(), it->second.Index()},
                              result.score);
    if (points.empty()) {
        answer.kind = GestureAnswer::Kind::Nothing;
    } else if (onePieceAtATime_ && Pieces() > 1) {
        // Two eyes at once look like something else as a whole (a pair of eyebrows, say): never judged so.
        answer.kind = GestureAnswer::Kind::SeveralAtOnce;
    } else if (accepted) {
        answer.kind = GestureAnswer::Kind::Accepted;
        answer.index = it->second.Index();
        GestureResult reported{result.gestureClass, result.score, it->second.Index(), center};
        refusal_.reset();
        answering_ = true;
        struct Done {
            bool& flag;
            ~Done() { flag = false; }
        } done{answering_};
        OnRecognizedEvent.Raise(reported);
        if (refusal_) {
            answer.kind = *refusal_;
            answer.index = -1;
        }
    } else {
        answer.kind = GestureAnswer::Kind::NotUnderstood;
    }
    OnAnsweredEvent.Raise(answer);
    ClearLine();
}

void GestureInputHandler::Refuse(GestureAnswer::Kind why) {
    if (answering_ && why != GestureAnswer::Kind::Accepted) refusal_ = why;
}

int GestureInputHandler::Pieces() const {
    // Boxes of the strokes in canvas units, so "a little apart" is the same on every screen.
    struct Box {
        glm::vec2 lo{std::numeric_limits<float>::max()}, hi{std::numeric_limits<float>::lowest()};
    };
    std::vector<Box> boxes;
    for (const engine::recognizer::Point& p : points) {
        if (p.strokeId < 0) continue;
        if (static_cast<size_t>(p.strokeId) >= boxes.size())
            boxes.resize(static_cast<size_t>(p.strokeId) + 1);
        const glm::vec2 q = glm::vec2(p.x, -p.y) / (areaScale_ > 0.0f ? areaScale_ : 1.0f);
        boxes[p.strokeId].lo = glm::min(boxes[p.strokeId].lo, q);
        boxes[p.strokeId].hi = glm::max(boxes[p.strokeId].hi, q);
    }
    // A dot (a tap, a slip of the finger) is no shape of its own; strokes this close are one shape.
    constexpr float Dot = 16.0f, Touching = 24.0f;
    std::vector<Box> shapes;
    for (const Box& b : boxes) {
        if (b.lo.x > b.hi.x) continue; // a stroke without points
        const glm::vec2 size = b.hi - b.lo;
        if (size.x < Dot && size.y < Dot) continue;
        shapes.push_back(b);
    }
    // Merge touching boxes until none touch (a handful of strokes: the simple way is fine).
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < shapes.size() && !merged; ++i)
            for (size_t j = i + 1; j < shapes.size() && !merged; ++j) {
                const Box& a = shapes[i];
                const Box& b = shapes[j];
                if (a.lo.x - Touching <= b.hi.x && b.lo.x - Touching <= a.hi.x &&
                    a.lo.y - Touching <= b.hi.y && b.lo.y - Touching <= a.hi.y) {
                    shapes[i].lo = glm::min(a.lo, b.lo);
                    shapes[i].hi = glm::max(a.hi, b.hi);
                    shapes.erase(shapes.begin() + static_cast<std::ptrdiff_t>(j));
                    merged = true;
                }
            }
    }
    return static_cast<int>(shapes.size());
}

std::vector<engine::Ref<engine::LineRenderer>> GestureInputHandler::TakeInk() {
    std::vector<engine::Ref<engine::LineRenderer>> ink;
    ink.swap(gestureLinesRenderer);
    currentGestureLineRenderer.Reset();
    return ink;
}

void GestureInputHandler::ReplaceDrawing(std::vector<engine::recognizer::Point> drawing) {
    points = std::move(drawing);
}

void GestureInputHandler::ClearLine() {
    strokeId = -1;
    points.clear();
    for (auto it = gestureLinesRenderer.rbegin(); it != gestureLinesRenderer.rend(); ++it) {
        if (engine::LineRenderer* line = it->Get()) {
            line->SetPositionCount(0);
            // The whole instantiated object goes, not just the line, because the LineRenderer may
            // sit on a child of the template.
            engine::Object::Destroy(line->transform()->root()->gameObject());
        }
    }
    gestureLinesRenderer.clear();
    currentGestureLineRenderer.Reset();
    vertexCount = 0;
}
