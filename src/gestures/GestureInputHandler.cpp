#include "gestures/GestureInputHandler.h"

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

void GestureInputHandler::Start() {
    platform = engine::Application::platform();
    ComputeDrawArea();
    if (testGestureDataSO) InitalizeData(testGestureDataSO);
}

void GestureInputHandler::ComputeDrawArea() {
    const int screenWidth = engine::Screen::width;
    const int screenHeight = engine::Screen::height;
    if (engine::RectTransform* element = drawAreaTransform.Get()) {
        const engine::gfx::Rect size = element->rect();
        const glm::vec2 anchored = element->anchoredPosition;
        // Canvas units become pixels by the canvas's scale, so the area is where the element is shown
        // on every screen size (1 on a canvas without a scaler).
        const engine::Canvas* canvas = engine::UiLayout::RootCanvasOf(element->gameObject());
        const float scale = canvas ? canvas->ScaleFactor(glm::vec2(static_cast<float>(screenWidth),
                                                                   static_cast<float>(screenHeight)))
                                   : 1.0f;
        // The horizontal centre keeps its half pixel on an odd width; the vertical one is whole pixels.
        drawArea.x = static_cast<float>(screenWidth) * 0.5f + (anchored.x - size.width / 2.0f) * scale;
        drawArea.y = static_cast<float>(screenHeight / 2) + (anchored.y - size.height / 2.0f) * scale;
        drawArea.width = size.width * scale;
        drawArea.height = size.height * scale;
    } else {
        drawArea.x = 0.0f;
        drawArea.y = 0.0f;
        drawArea.width = static_cast<float>(screenWidth - screenWidth / 3);
        drawArea.height = static_cast<float>(screenHeight);
    }
}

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
    if (!canInput) return;
    // While the camera still travels to a new view a line would be laid on a moving picture: no strokes
    // begin and no points are added until it has arrived.
    if (const engine::CameraBrain* brain = engine::CameraBrain::main(); brain && brain->isBlending()) return;
    if (IsPhone(platform)) {
        if (engine::Input::touchCount() > 0)
            virtualKeyPosition = glm::vec3(engine::Input::GetTouch(0).position, 0.0f);
    } else if (engine::Input::GetMouseButton(0)) {
        const glm::vec3 mouse = engine::Input::mousePosition();
        virtualKeyPosition = glm::vec3(mouse.x, mouse.y, 0.0f);
    }
    if (!IsInsideDrawArea(glm::vec2(virtualKeyPosition))) return;

    if (engine::Input::GetMouseButtonDown(0)) BeginStroke();

    engine::LineRenderer* line = currentGestureLineRenderer.Get();
    if (engine::Input::GetMouseButton(0) && strokeId >= 0 && line) {
        const float x = virtualKeyPosition.x;
        const float y = virtualKeyPosition.y;
        points.push_back({x, -y, strokeId});
        ++vertexCount;
        line->SetPositionCount(vertexCount);
        engine::Camera* camera = engine::Camera::main();
        if (!camera)
            throw engine::ContentError(*this, Describe() + ": no main camera to place the stroke lines");
        line->SetPosition(vertexCount - 1, camera->ScreenToWorldPoint(glm::vec3(x, y, LineDepth)));
    }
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
    engine::Log::Write(message);

    if (auto it = dictGestures.find(result.gestureClass);
        it != dictGestures.end() &&
        GestureJudge::Accepts(GestureJudge::Entry{it->second.MinPassingScore(), it->second.Index()},
                              result.score)) {
        GestureResult accepted{result.gestureClass, result.score, it->second.Index(), center};
        OnRecognizedEvent.Raise(accepted);
    }
    ClearLine();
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
            engine::Object::Destroy(line->transform()->root()->gameObject());
        }
    }
    gestureLinesRenderer.clear();
    currentGestureLineRenderer.Reset();
    vertexCount = 0;
}
