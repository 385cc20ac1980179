/*
 * Generates test drawings as screen-space polylines and plays them into a running gesture handler
 * through simulated press, move and release frames. Templates and expected points both pass
 * through Recorded, so stored shapes and live drawings share one coordinate convention. A test
 * writes its templates first, then binds them into a set with WriteSet, which loads that set from
 * the content folder the constructor created. MakeHandler builds a scene around one handler, and
 * DrawStrokes or Tap feed it input frame by frame.
 */
#include "GestureFixture.h"

#include "app/Boot.h"
#include "gestures/GestureTypes.h"
#include "platform/core/Registry.h"
#include "platform/core/Resources.h"
#include "platform/graphics/scene/GraphicsTypes.h"
#include "platform/host/Engine.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/recognizer/TemplateWriter.h"
#include "platform/ui/UiModule.h"

namespace gestures_test {

namespace {
// Needs at least one corner. Later segments start at s = 1, so a shared corner is not doubled:
// three corners with 12 steps give 1 + 2 * 12 = 25 points.
std::vector<glm::vec2> Polyline(std::initializer_list<glm::vec2> corners, int stepsPerSegment) {
    std::vector<glm::vec2> out;
    const std::vector<glm::vec2> c(corners);
    out.push_back(c.front());
    for (size_t i = 1; i < c.size(); ++i)
        for (int s = 1; s <= stepsPerSegment; ++s)
            out.push_back(c[i - 1] +
                          (c[i] - c[i - 1]) * (static_cast<float>(s) / static_cast<float>(stepsPerSegment)));
    return out;
}
} // namespace

Strokes LineShape() {
    return {Polyline({{-200, 0}, {200, 0}}, 24)};
}
Strokes VeeShape() {
    return {Polyline({{-200, 200}, {0, -200}, {200, 200}}, 12)};
}
Strokes ZigzagShape() {
    return {Polyline({{-200, 100}, {-70, -100}, {70, 100}, {200, -100}}, 8)};
}
Strokes CrossShape() {
    return {Polyline({{-200, 200}, {200, -200}}, 16), Polyline({{200, 200}, {-200, -200}}, 16)};
}

// Scales before moving, so `center` is in final pixels: x = -200 at scale 0.3 around 300 lands on
// 300 - 60 = 240.
Strokes Placed(const Strokes& shape, float scale, glm::vec2 center) {
    Strokes out = shape;
    for (auto& stroke : out)
        for (auto& p : stroke)
            p = center + p * scale;
    return out;
}

std::vector<engine::recognizer::Point> Recorded(const Strokes& shape) {
    std::vector<engine::recognizer::Point> out;
    for (size_t s = 0; s < shape.size(); ++s)
        for (const glm::vec2& p : shape[s])
            out.push_back({p.x, -p.y, static_cast<int>(s)});
    return out;
}

GestureFixture::GestureFixture() {
    Boot::RegisterTypes();
    content = dataDir() / "content";
    // MakeHandler refers to this prefab as the handler's on-screen line, so it is written before
    // Boot::Prepare is given the content root.
    testing_support::WriteFile(content, "Prefabs/TestLine.prefab.json",
                               R"({"objects": [{"name": "TestLine", "components": [
                                   {"type": "LineRenderer", "startWidth": 0.05, "endWidth": 0.05}]}]})");
    BootConfig config;
    config.contentRoot = content.string();
    Boot::Prepare(rt(), config);
    LoadSceneJson(nlohmann::json::parse(R"({"objects": [
        {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
         "components": [{"type": "Camera"}]}]})"),
                  "Camera");
}

void GestureFixture::WriteTemplate(const std::string& file, const std::string& name, const Strokes& shape) {
    const auto points = Recorded(shape);
    testing_support::WriteFile(content, "GestureSet/" + file + ".xml",
                               engine::recognizer::TemplateWriter::Write(name, points));
}

std::shared_ptr<const GestureDataSO> GestureFixture::WriteSet(const std::string& file,
                                                              const std::vector<Entry>& entries,
                                                              const nlohmann::json& extra) {
    nlohmann::json list = nlohmann::json::array();
    for (const Entry& e : entries)
        list.push_back({{"gestureName", e.name},
                        {"gestureTextAsset", "GestureSet/" + e.templateFile},
                        {"minPassingScore", e.minPassingScore},
                        {"index", e.index}});
    // The entry list is assigned after copying `extra`, so it replaces a gestureDatas key there;
    // `extra` has to be a JSON object.
    nlohmann::json j = extra;
    j["gestureDatas"] = list;
    testing_support::WriteFile(content, "GestureSet/" + file + ".json", j.dump(2));
    // Tests rewrite the same set name in loops; without clearing the cache, Load could return the
    // set from an earlier round.
    engine::Resources::ClearCache();
    auto set = engine::Resources::Load<GestureDataSO>("GestureSet/" + file);
    EXPECT_TRUE(set) << file;
    return set;
}

// Builds the scene as JSON so that the container and draw area are bound through their ids.
// Returns null if the new scene holds no handler.
GestureInputHandler* GestureFixture::MakeHandler(bool withDrawArea, glm::vec2 areaSize,
                                                 glm::vec2 areaPosition) {
    nlohmann::json handler = {{"type", "GestureInputHandler"},
                              {"gestureOnScreenTemplate", "Prefabs/TestLine"},
                              {"gestureContainer", {{"ref", "container"}}}};
    nlohmann::json objects = nlohmann::json::array();
    objects.push_back({{"id", "container"}, {"name", "Container"}, {"transform", {{"position", {0, 0, 0}}}}});
    // Without this branch drawAreaTransform stays unset and the handler falls back to its own
    // default area.
    if (withDrawArea) {
        handler["drawAreaTransform"] = {{"ref", "area"}};
        objects.push_back({{"name", "Canvas"},
                           {"components", {{{"type", "Canvas"}}}},
                           {"children",
                            {{{"id", "area"},
                              {"name", "DrawArea"},
                              {"components",
                               {{{"type", "RectTransform"},
                                 {"anchoredPosition", {areaPosition.x, areaPosition.y}},
                                 {"sizeDelta", {areaSize.x, areaSize.y}}}}}}}}});
    }
    objects.push_back({{"id", "handler"}, {"name", "Handler"}, {"components", {handler}}});
    engine::Scene* scene = LoadSceneJson({{"objects", objects}});
    Step(); // Start
    for (engine::GameObject* go : scene->GetAllGameObjects())
        if (auto* h = go->GetComponent<GestureInputHandler>()) return h;
    return nullptr;
}

// Each stroke needs at least one point. A stroke of three points takes four frames: one for the
// press, two for the moves and one for the release.
void GestureFixture::DrawStrokes(const Strokes& strokes) {
    for (const auto& stroke : strokes) {
        Press(stroke.front().x, stroke.front().y);
        Step();
        for (size_t i = 1; i < stroke.size(); ++i) {
            Move(stroke[i].x, stroke[i].y);
            Step();
        }
        // The frame after the release lets the handler see the pointer up, so the next press
        // counts as a new stroke.
        Release();
        Step();
    }
}

void GestureFixture::Tap(glm::vec2 p) {
    Press(p.x, p.y);
    Step();
    Release();
    Step();
}

} // namespace gestures_test
