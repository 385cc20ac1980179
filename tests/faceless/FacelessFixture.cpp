/*
 * Builds a small content folder and a face-drawing scene for tests, then drives the scene with
 * simulated input. The constructor writes the content and prepares the runtime; LoadFace has to
 * run next, because it fills the pointers that the other methods use without a check. From there a
 * test either raises a recognition directly, which skips the drawing, or replays a scripted stroke
 * and presses the submit button. The results are read back from the head's children, the
 * instruction text and the completion counter.
 */
#include "FacelessFixture.h"

#include "app/Boot.h"
#include "gestures/FacelessInstructionPanelController.h"
#include "gestures/GestureDataSO.h"
#include "platform/core/Layers.h"
#include "platform/core/Registry.h"
#include "platform/core/Resources.h"
#include "platform/graphics/scene/GraphicsTypes.h"
#include "platform/host/Engine.h"
#include "platform/input/model/Input.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiModule.h"
#include "support/FaceParts.h"

namespace faceless_test {

namespace {
// The name given here is the one Spawned later searches for, and the scale differs from part to
// part (0.5, 0.4 and 0.8).
std::string PartTemplate(const std::string& name, float scale) {
    nlohmann::json j = {
        {"objects",
         {{{"name", name},
           {"transform", {{"scale", {scale, scale, scale}}}},
           {"components", {{{"type", "ShapeRenderer"}, {"shape", 2}, {"size", {0.4, 0.2}}}}}}}}};
    return j.dump(2);
}
} // namespace

FacelessFixture::FacelessFixture() {
    Boot::RegisterTypes();
    // The controller's targetLayer holds layer names while the head object carries the number, so
    // "Head" must map to HeadLayer before a scene is loaded.
    engine::Layers::Declare({{"Head", HeadLayer}}, "test build list");
    const std::filesystem::path content = dataDir() / "content";
    // The draw panel's templates and the material of its backdrop.
    for (const char* file : {"Prefabs/DrawPanel.prefab.json", "Prefabs/GestureLine.prefab.json",
                             "Prefabs/GestureMarker.prefab.json", "Materials/BlurredBackdrop.json"}) {
        // copy_file does not create folders, so the parent has to exist first. It also throws if
        // the target is already there.
        std::filesystem::create_directories((content / file).parent_path());
        std::filesystem::copy_file(std::filesystem::path(QUILL_CONTENT_DIR) / file, content / file);
    }
    testing_support::WriteFile(content, "Prefabs/FaceEye.prefab.json", PartTemplate("Eye", 0.5f));
    testing_support::WriteFile(content, "Prefabs/FaceEyebrow.prefab.json", PartTemplate("Eyebrow", 0.4f));
    testing_support::WriteFile(content, "Prefabs/FaceMouth.prefab.json", PartTemplate("Mouth", 0.8f));
    testing_support::InstallFaceParts(content);
    BootConfig config;
    config.contentRoot = content.string();
    Boot::Prepare(rt(), config);
}

// A failed ASSERT here returns from this method only. The test body goes on unless it checks
// HasFatalFailure, and pointers assigned further down stay null.
void FacelessFixture::LoadFace(const nlohmann::json& controllerFields, bool controllerFirst) {
    nlohmann::json controller = {
        {"type", "FacelessCharacterController"}, {"targetLayer", nlohmann::json::array({"Head"})},
        {"eyesTemplate", "Prefabs/FaceEye"},     {"eyebrowsTemplate", "Prefabs/FaceEyebrow"},
        {"mouthTemplate", "Prefabs/FaceMouth"},  {"normalHead", {{"ref", "normalHead"}}},
        {"facelessHead", {{"ref", "head"}}},     {"eyes", {{"ref", "eyes"}}},
        {"eyebrows", {{"ref", "eyebrows"}}},     {"mouth", {{"ref", "mouth"}}}};
    // A test's field replaces the default with the same key as a whole; nested objects are not
    // merged. Unknown keys are added.
    for (auto it = controllerFields.begin(); it != controllerFields.end(); ++it)
        controller[it.key()] = it.value();
    // Turned about z, so the controller's right axis is not the world's.
    const nlohmann::json faceObject = {{"id", "face"},
                                       {"name", "Face"},
                                       {"transform", {{"rotation", {0, 0, 30}}}},
                                       {"components", {controller}}};
    nlohmann::json objects = nlohmann::json::array();
    // In this order the controller's refs (head, normalHead, eyes and so on) point to objects that
    // come later in the list.
    if (controllerFirst) objects.push_back(faceObject);
    objects.push_back({{"name", "Main Camera"},
                       {"tag", "MainCamera"},
                       {"transform", {{"position", {0, 0, -10}}}},
                       {"components", {{{"type", "Camera"}, {"fieldOfView", 60}}}}});
    objects.push_back(
        {{"name", "EventSystem"}, {"components", {{{"type", "EventSystem"}}, {{"type", "Utility"}}}}});
    objects.push_back({{"id", "draw"}, {"name", "DrawPanel"}, {"template", "Prefabs/DrawPanel"}});
    objects.push_back({{"id", "marker"}, {"name", "GestureMarker"}, {"template", "Prefabs/GestureMarker"}});
    // The name becomes "Shown" plus the id, for example "Showneyes", so these toggles never match
    // the part names given to Spawned.
    auto hidden = [](const char* id) {
        return nlohmann::json{{"id", id}, {"name", std::string("Shown") + id}, {"active", false}};
    };
    // The collider radius is local: 3 / 2 = 1.5, which the object's scale of 2 brings back to 3
    // world units.
    objects.push_back({{"id", "head"},
                       {"name", "FacelessHead"},
                       {"layer", HeadLayer},
                       {"transform", {{"scale", {2, 2, 2}}}},
                       {"components", {{{"type", "SphereCollider"}, {"radius", HeadRadius / 2}}}},
                       {"children", {hidden("eyes"), hidden("eyebrows"), hidden("mouth")}}});
    objects.push_back({{"id", "normalHead"}, {"name", "NormalHead"}, {"active", false}});
    if (!controllerFirst) objects.push_back(faceObject);
    LoadSceneJson({{"objects", objects}}, "Face");
    Step();

    face = rt().FindObjectOfType<FacelessCharacterController>();
    manager = GestureManager::Instance();
    head = rt().Find("FacelessHead");
    ASSERT_TRUE(face && manager && head);
    handler = manager->InputHandler();
    ASSERT_TRUE(handler);
    // Counts from here on, so a completion raised during the load step above is not included.
    face->OnFaceCompletedEvent.Add([this] { ++completions; });
    auto set = engine::Resources::Load<GestureDataSO>(testing_support::FacePartsSet);
    ASSERT_TRUE(set);
    manager->BeginDrawing(set, true);
    // The phase does not take input at once; up to 60 frames are allowed for it to open.
    ASSERT_TRUE(StepUntil([&] { return handler->canInput; }, 60));
}

void FacelessFixture::Recognized(const std::string& name, glm::vec3 center) {
    handler->OnRecognizedEvent.Raise(GestureResult{name, 1.0f, 0, center});
}

// Presses the middle of the object's screen rectangle: x 100 with width 40 gives 120. Press and
// release each get a frame of their own, so the input system sees two separate states.
void FacelessFixture::Click(const std::string& objectName) {
    engine::GameObject* button = rt().Find(objectName);
    ASSERT_TRUE(button) << objectName;
    const auto r = button->GetComponent<engine::RectTransform>()->GetScreenRect();
    Press(r.x + r.width / 2, r.y + r.height / 2);
    Step();
    Release();
    Step();
}

void FacelessFixture::DrawOnly(const std::string& part, glm::vec2 screenCenter) {
    // The script receives the current frame count, so its strokes are timed from now and not from
    // the start of the run.
    auto script = testing_support::FacePartScript(part, screenCenter, rt().frameCount());
    engine::Input::AddSource(script);
    ASSERT_TRUE(StepUntil([&] { return script->Finished(); }, 600)) << part;
    // One more frame lets the script's last input be handled before the points are checked.
    Step();
    ASSERT_FALSE(handler->Points().empty()) << part;
}

void FacelessFixture::Draw(const std::string& part, glm::vec2 screenCenter) {
    DrawOnly(part, screenCenter);
    Click("SubmitButton");
}

// Looks at direct children of the head only and compares names exactly. The pointers are not owned
// and last only as long as the scene's objects.
std::vector<engine::GameObject*> FacelessFixture::Spawned(const std::string& name) const {
    std::vector<engine::GameObject*> out;
    for (engine::Transform* child : head->transform()->children())
        if (child->gameObject()->GetName() == name) out.push_back(child->gameObject());
    return out;
}

std::string FacelessFixture::Instruction() const {
    return manager->facelessInstructionPanel->optionText->text;
}

} // namespace faceless_test
