/*
 * Asks the event system what lies under a screen point and checks which elements are hit and in
 * what order. Most tests load the same scene of two overlapping canvases, change one thing in it
 * and compare the names returned, topmost first. The later tests send mouse and finger input and
 * step a frame before asking whether a pointer is over the interface. The last one covers how a
 * second event system takes over from the first.
 */
#include <functional>

#include <nlohmann/json.hpp>

#include "UiFixture.h"
#include "platform/core/Application.h"
#include "platform/graphics/scene/Camera.h"
#include "platform/ui/CanvasGroup.h"

namespace {

using ui_test::UiFixture;

// Adds a lookup by point to the interface fixture; the skip cases below build on it too.
class RaycastTest : public UiFixture {
protected:
    // Keeps the order of the raycast, so front() is the topmost hit and back() the lowest. An
    // event system must be current, from the loaded scene or made by the test.
    std::vector<std::string> NamesAt(glm::vec2 p) {
        std::vector<std::string> out;
        for (const auto& r : engine::EventSystem::current()->RaycastAll(p))
            out.push_back(r.gameObject->name());
        return out;
    }
};

// Two canvases; the later sibling and the higher sorting order are on top.
const char* kScene = R"({"objects": [
  {"id": "es", "name": "EventSystem", "components": [{"type": "EventSystem"}]},
  {"id": "front", "name": "Front", "components": [{"type": "Canvas", "sortingOrder": 5}, {"type": "CanvasScaler"}],
   "children": [
     {"name": "Popup", "tag": "IgnoreSomeRaycast", "components": [
        {"type": "RectTransform", "sizeDelta": [200, 200]}, {"type": "Image"}]}
   ]},
  {"id": "back", "name": "Back", "components": [{"type": "Canvas"}, {"type": "CanvasScaler"}],
   "children": [
     {"name": "Backdrop", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}, {"type": "Image"}],
      "children": [
        {"name": "Left", "tag": "DollBox", "components": [
           {"type": "RectTransform", "sizeDelta": [400, 400]}, {"type": "Image"}]},
        {"name": "Right", "components": [
           {"type": "RectTransform", "anchoredPosition": [100, 0], "sizeDelta": [400, 400]}, {"type": "Image"}]},
        {"name": "Label", "components": [
           {"type": "RectTransform", "sizeDelta": [400, 400]}, {"type": "Text", "text": "hi", "raycastTarget": false}]}
      ]}
   ]}
]})";

TEST_F(RaycastTest, TopmostFirstWithNamesAndTags) {
    LoadSceneJson(nlohmann::json::parse(kScene));
    // The centre of the screen lies in every element. In x, Popup spans 440 to 640, Left 340 to
    // 740 and Right 440 to 840, while Backdrop fills the screen.
    auto hits = engine::EventSystem::current()->RaycastAll({540, 960});
    // Fatal, as the loop below indexes the four expected entries by hit.
    ASSERT_EQ(hits.size(), 4u);
    // The higher sorting order wins over hierarchy; inside a canvas later siblings are on top and children
    // above their parent; a label that is not a raycast target is not there.
    const std::pair<const char*, const char*> expected[] = {
        {"Popup", "IgnoreSomeRaycast"}, {"Right", "Untagged"}, {"Left", "DollBox"}, {"Backdrop", "Untagged"}};
    for (size_t i = 0; i < hits.size(); ++i) {
        EXPECT_EQ(hits[i].gameObject->name(), expected[i].first) << i;
        EXPECT_EQ(hits[i].gameObject->tag(), expected[i].second) << i;
        // The index is the hit's place in the sorted result across both canvases, not within its
        // own.
        EXPECT_EQ(hits[i].index, static_cast<int>(i));
    }
    EXPECT_EQ(hits[0].sortingOrder, 5);
    // Right and Left are siblings in one canvas; the one drawn later has the greater depth.
    EXPECT_GT(hits[1].depth, hits[2].depth);
    // Away from the popup and the right square only the left square and the backdrop are hit.
    EXPECT_EQ(NamesAt({345, 960}), (std::vector<std::string>{"Left", "Backdrop"}));
    // This corner lies outside all the squares, which leaves the full-screen backdrop.
    EXPECT_EQ(NamesAt({5, 5}), (std::vector<std::string>{"Backdrop"}));
}

TEST_F(RaycastTest, SortingOrderDecidesAndTiesFollowTheHierarchy) {
    LoadSceneJson(nlohmann::json::parse(kScene));
    auto* front = rt().Find("Front")->GetComponent<engine::Canvas>();
    // Back has no order in the scene and counts as 0, so -1 puts the whole front canvas below it.
    front->sortingOrder = -1;
    EXPECT_EQ(NamesAt({540, 960}).front(), "Right");
    front->sortingOrder = 0; // tie: Front comes first in the scene, so Back is drawn over it
    EXPECT_EQ(NamesAt({540, 960}).back(), "Popup");
    // Still a tie at 0, but Front now comes after Back among the root objects and so lies on top.
    rt().Find("Front")->transform()->SetAsLastSibling();
    EXPECT_EQ(NamesAt({540, 960}).front(), "Popup");
}

TEST_F(RaycastTest, CameraCanvasesLieBelowOverlays) {
    LoadSceneJson(nlohmann::json::parse(kScene));
    auto* front = rt().Find("Front")->GetComponent<engine::Canvas>();
    // The mode alone changes nothing: the canvas moves below the overlays only once it also has a
    // camera.
    front->renderMode = engine::Canvas::RenderMode::ScreenSpaceCamera;
    EXPECT_EQ(NamesAt({540, 960}).front(), "Popup") << "without a camera it is still an overlay";
    engine::GameObject* cam = Create("UICamera");
    front->worldCamera = engine::Ref<engine::Camera>(cam->AddComponent<engine::Camera>());
    EXPECT_EQ(NamesAt({540, 960}).back(), "Popup") << "drawn with its camera, under the overlay canvas";
    engine::Object::Destroy(cam);
    // The camera goes away during this step. The canvas keeps its mode, and only the lost camera
    // turns it back into an overlay.
    Step();
    EXPECT_EQ(NamesAt({540, 960}).front(), "Popup") << "the camera went: an overlay again";
}

// One change to the loaded scene and the names still hit at the centre, topmost first.
struct SkipCase {
    const char* what;
    std::function<void(engine::Runtime&)> change;
    std::vector<std::string> hits;
};

// The test framework finds this through the type's namespace and prints the label for a case
// instead of its raw bytes.
void PrintTo(const SkipCase& c, std::ostream* os) {
    *os << c.what;
}

class RaycastSkipTest : public RaycastTest, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(RaycastSkipTest, OnlyLiveRaycastTargetsAreHit) {
    LoadSceneJson(nlohmann::json::parse(kScene));
    // No frame is stepped between the change and the raycast, so the change has to show at once.
    GetParam().change(rt());
    EXPECT_EQ(NamesAt({540, 960}), GetParam().hits) << GetParam().what;
}

// The first case is the baseline of four hits; each other case removes just what its change
// affects. Switching off Backdrop also takes Left and Right with it, as they are its children.
INSTANTIATE_TEST_SUITE_P(
    Cases, RaycastSkipTest,
    ::testing::Values(
        SkipCase{"nothing changed", [](engine::Runtime&) {}, {"Popup", "Right", "Left", "Backdrop"}},
        SkipCase{"inactive object",
                 [](engine::Runtime& r) { r.Find("Right")->SetActive(false); },
                 {"Popup", "Left", "Backdrop"}},
        SkipCase{"disabled image",
                 [](engine::Runtime& r) { r.Find("Left")->GetComponent<engine::Image>()->SetEnabled(false); },
                 {"Popup", "Right", "Backdrop"}},
        SkipCase{
            "not a raycast target",
            [](engine::Runtime& r) { r.Find("Popup")->GetComponent<engine::Image>()->raycastTarget = false; },
            {"Right", "Left", "Backdrop"}},
        SkipCase{
            "disabled canvas",
            [](engine::Runtime& r) { r.Find("Front")->GetComponent<engine::Canvas>()->SetEnabled(false); },
            {"Right", "Left", "Backdrop"}},
        SkipCase{
            "inactive parent", [](engine::Runtime& r) { r.Find("Backdrop")->SetActive(false); }, {"Popup"}},
        SkipCase{"squashed to nothing",
                 [](engine::Runtime& r) {
                     // A scale of 0 in x leaves a rectangle without width, which no point can hit
                     // although the object is still active.
                     r.Find("Right")->transform()->SetLocalScale({0, 1, 1});
                 },
                 {"Popup", "Left", "Backdrop"}}));

TEST_F(RaycastTest, CanvasGroupWithoutBlockingLetsHitsThrough) {
    LoadSceneJson(nlohmann::json::parse(kScene));
    // The group covers Backdrop and everything below it. Popup belongs to the other canvas and is
    // still hit.
    auto* group = rt().Find("Backdrop")->AddComponent<engine::CanvasGroup>();
    group->blocksRaycasts = false;
    EXPECT_EQ(NamesAt({540, 960}), (std::vector<std::string>{"Popup"}));
    EXPECT_TRUE(NamesAt({5, 5}).empty());
    // A disabled group has no effect; a group below that ignores its parents starts afresh.
    group->SetEnabled(false);
    EXPECT_EQ(NamesAt({5, 5}), (std::vector<std::string>{"Backdrop"}));
    group->SetEnabled(true);
    auto* inner = rt().Find("Left")->AddComponent<engine::CanvasGroup>();
    inner->ignoreParentGroups = true;
    // Only Left is free of the group above it; Backdrop, which also covers this point, is still
    // let through.
    EXPECT_EQ(NamesAt({345, 960}), (std::vector<std::string>{"Left"}));
    // Alpha does not stop hits: an invisible panel that blocks still blocks.
    group->blocksRaycasts = true;
    group->alpha = 0.0f;
    EXPECT_EQ(NamesAt({5, 5}), (std::vector<std::string>{"Backdrop"}));
}

TEST_F(RaycastTest, PointerOverInterfaceFollowsTheMouseAndFingers) {
    LoadSceneJson(nlohmann::json::parse(kScene));
    // Backdrop fills the screen, so with it active no point would be off the interface.
    rt().Find("Backdrop")->SetActive(false);
    engine::EventSystem* es = engine::EventSystem::current();
    Move(540, 960);
    // The answers below come from the pointer state, which is brought up to date by a step, unlike
    // the direct raycasts above.
    Step();
    EXPECT_TRUE(es->IsPointerOverGameObject(-1));
    EXPECT_TRUE(es->IsPointerOverGameObject(0)) << "the mouse plays the first touch on a desktop";
    // Id -1 is the mouse and 0 the first touch; there is no second touch, so 1 is over nothing.
    EXPECT_FALSE(es->IsPointerOverGameObject(1));
    Move(10, 10);
    Step();
    EXPECT_FALSE(es->IsPointerOverGameObject(-1));
    EXPECT_FALSE(es->IsPointerOverGameObject(0));

    // A finger is over the interface from touch-down until it lifts.
    Press(540, 960, true);
    Step();
    EXPECT_TRUE(es->IsPointerOverGameObject(0));
    // Fatal, because the next line reads through the pointer.
    ASSERT_NE(es->GetPointer(0), nullptr);
    EXPECT_EQ(es->GetPointer(0)->pointerEnter->name(), "Popup");
    Move(10, 10, true);
    Step();
    // The finger is still down, but its place has left Popup: being over the interface follows the
    // position, not just the touch.
    EXPECT_FALSE(es->IsPointerOverGameObject(0));
    Move(540, 960, true);
    Step();
    EXPECT_TRUE(es->IsPointerOverGameObject(0));
    Release(true);
    Step();
    EXPECT_FALSE(es->IsPointerOverGameObject(0));
    // Once the finger has lifted, its pointer record is gone, so callers must expect null.
    EXPECT_EQ(es->GetPointer(0), nullptr);
}

TEST_F(RaycastTest, OnPhonesOnlyFingersCount) {
    // The platform is set before the scene is loaded and any input is sent, so the whole test runs
    // as on a phone.
    engine::Application::SetPlatform(engine::RuntimePlatform::Android);
    LoadSceneJson(nlohmann::json::parse(kScene));
    engine::EventSystem* es = engine::EventSystem::current();
    Move(540, 960);
    Step();
    // The mouse rests on Popup, yet neither its own id nor the first touch reports it; on a
    // desktop both would.
    EXPECT_FALSE(es->IsPointerOverGameObject(-1));
    EXPECT_FALSE(es->IsPointerOverGameObject(0));
    Press(540, 960, true);
    Step();
    EXPECT_TRUE(es->IsPointerOverGameObject(0));
}

TEST_F(RaycastTest, SecondEventSystemWaitsItsTurn) {
    engine::EventSystem* first = MakeEventSystem();
    engine::EventSystem* second = MakeEventSystem();
    // Making a second one does not displace the first; it only leaves a message in the log.
    EXPECT_EQ(engine::EventSystem::current(), first);
    EXPECT_TRUE(LogContains("is the current event system"));
    engine::Object::Destroy(first->gameObject());
    // The first is gone after this step, and the waiting one takes over without being asked to.
    Step();
    EXPECT_EQ(engine::EventSystem::current(), second);
}

} // namespace
