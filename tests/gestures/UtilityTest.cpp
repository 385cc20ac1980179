/*
 * Checks the shared helper that tells whether the pointer is over the interface, finds a doll box
 * under it and switches cameras and props, and also the component that gives a canvas its camera.
 * The pointer tests move the pointer and step a frame before they ask, since the answer comes from
 * what the event system saw in the last frame. The doll box query depends on an earlier pointer
 * query, which leaves behind the position it uses. Most expected results sit in small tables of
 * cases.
 */
#include "motion/Utility.h"
#include "GestureFixture.h"
#include "motion/SetCanvasCameraOnStart.h"
#include "platform/core/ContentError.h"
#include "platform/graphics/scene/Camera.h"
#include "platform/graphics/scene/VirtualCamera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"

namespace gestures_test {
namespace {

// A backdrop tagged to be ignored, a panel tagged to be ignored above part of it, a button above part
// of that, and a doll box on the right.
const char* kScene = R"({"objects": [
  {"name": "EventSystem", "components": [{"type": "EventSystem"}, {"type": "Utility"}]},
  {"name": "UI", "components": [{"type": "Canvas"}], "children": [
    {"name": "Backdrop", "tag": "IgnoreSomeRaycast", "components": [
       {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0.5], "sizeDelta": [0, 0]}, {"type": "Image"}]},
    {"name": "Panel", "tag": "IgnoreSomeRaycast", "components": [
       {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [400, 400]},
       {"type": "Image"}]},
    {"name": "Submit", "components": [
       {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [200, 200]},
       {"type": "Image"}, {"type": "Button"}]},
    {"name": "Doll", "tag": "DollBox", "components": [
       {"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0], "sizeDelta": [200, 200]},
       {"type": "Image"}]}]}
]})";

class UtilityTest : public GestureFixture {
protected:
    // Tests that need other objects, such as those for the canvas camera, load their own scene and
    // leave utility null.
    void Load() {
        LoadSceneJson(nlohmann::json::parse(kScene));
        Step();
        utility = Utility::instance();
        ASSERT_TRUE(utility);
    }
    // Where the pointer is, as the event system saw it in the last frame; the log of the query only.
    bool OverUiAt(glm::vec2 p, std::vector<std::string>& log) {
        // The log is measured after the step and cut from there, so lines written during the frame
        // itself do not get into the comparison.
        Move(p.x, p.y);
        Step();
        const size_t before = LogLines().size();
        const bool over = utility->CustomIsFingerOverUI();
        log.assign(LogLines().begin() + static_cast<long>(before), LogLines().end());
        return over;
    }
    Utility* utility = nullptr;
};

TEST_F(UtilityTest, TheFirstHitThatIsNotIgnoredDecides) {
    Load();
    EXPECT_EQ(utility->FingerId(), 0);
    // The point 300, 300 lies in the 400-wide Panel and in the Backdrop but outside the 200-wide
    // Submit: both hits are ignored, so both are logged, topmost first, and the answer is no. At
    // 100, 100 Submit is on top and decides at once, so the two elements below it are not logged.
    const struct {
        glm::vec2 at;
        bool over;
        std::vector<std::string> log;
    } cases[] = {
        {{300, 300},
         false,
         {"Over gameobj", "obj Panel tag is IgnoreSomeRaycast", "obj Backdrop tag is IgnoreSomeRaycast"}},
        {{100, 100}, true, {"Over gameobj", "obj Submit tag is Untagged"}},
        {{600, 1500}, false, {}}, // above every element: not over the interface at all
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << ", " << c.at.y);
        std::vector<std::string> log;
        EXPECT_EQ(OverUiAt(c.at, log), c.over);
        EXPECT_EQ(log, c.log);
    }
}

// CustomIsFingerOverObject does not read the pointer itself. A caller has to run
// CustomIsFingerOverUI first in order to ask about the present position.
TEST_F(UtilityTest, TheDollBoxQueryUsesThePositionOfTheLatestPointerQuery) {
    Load();
    std::vector<std::string> log;
    OverUiAt({1000, 100}, log);
    engine::GameObject* doll = utility->CustomIsFingerOverObject();
    ASSERT_TRUE(doll);
    EXPECT_EQ(doll->name(), "Doll");
    // The pointer moves over the button, but the doll query still looks where the last query looked.
    Move(100, 100);
    Step();
    EXPECT_EQ(utility->CustomIsFingerOverObject(), doll);
    OverUiAt({100, 100}, log);
    // The latest query was at the button, where no element is tagged as a doll box, so the result
    // is null.
    EXPECT_EQ(utility->CustomIsFingerOverObject(), nullptr);
}

// The newer component takes over as soon as it is added, without a frame in between. This is the
// opposite of GestureManager, where the first one stays and the second destroys itself.
TEST_F(UtilityTest, TheLatestUtilityIsTheInstance) {
    Load();
    engine::GameObject* other = Create("OtherUtility");
    Utility* second = other->AddComponent<Utility>();
    EXPECT_EQ(Utility::instance(), second);
}

TEST_F(UtilityTest, ChangeVirtualCameraRaisesTheChosenChild) {
    Load();
    engine::GameObject* parent = Create("Cameras");
    std::vector<engine::VirtualCamera*> cams;
    for (int i = 0; i < 4; ++i)
        cams.push_back(
            Create("Cam" + std::to_string(i), parent->transform())->AddComponent<engine::VirtualCamera>());
    // A fifth child without a camera, to show that such a child is reported in the log and
    // skipped.
    Create("Plain", parent->transform());
    utility->ChangeVirtualCamera(parent->transform(), 2);
    // The chosen child gets 11 and the other cameras 10, so one step of priority is enough to make
    // it the highest.
    const int expected[] = {10, 10, 11, 10};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(cams[static_cast<size_t>(i)]->priority, expected[i]) << i;
    EXPECT_EQ(LogLines().back(), "Plain has no virtual camera component");
    Step();
    EXPECT_EQ(engine::VirtualCamera::Highest(), cams[2]);
    // Index 7 is past the last child. No camera is raised, and the one chosen before drops back to
    // 10, so a wrong index leaves all of them level.
    utility->ChangeVirtualCamera(parent->transform(), 7);
    for (auto* c : cams)
        EXPECT_EQ(c->priority, 10);
}

TEST_F(UtilityTest, DeactivateChildrenExceptIndex) {
    Load();
    engine::GameObject* parent = Create("Props");
    std::vector<engine::GameObject*> kids;
    for (int i = 0; i < 3; ++i)
        kids.push_back(Create("Prop" + std::to_string(i), parent->transform()));
    // The cases run on the same children one after another, so their order matters: after -1 has
    // switched off every child, index 0 shows that the chosen one is switched on again and not
    // merely left alone. Both -1 and 3 lie outside the three children and leave none active.
    const struct {
        int index;
        bool active[3];
    } cases[] = {{1, {false, true, false}},
                 {-1, {false, false, false}},
                 {0, {true, false, false}},
                 {3, {false, false, false}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        utility->DeactivateChildrenExceptIndex(parent->transform(), c.index);
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(kids[i]->activeSelf(), c.active[i]) << i;
    }
}

// The canvas names no camera in the scene data, so the one it has after the first frame was put
// there by the component.
TEST_F(UtilityTest, SetCanvasCameraOnStartGivesTheCanvasTheUiCamera) {
    LoadSceneJson(nlohmann::json::parse(R"({"objects": [
      {"id": "cam", "name": "UICamera", "tag": "UICamera", "components": [{"type": "Camera"}]},
      {"id": "ui", "name": "UI", "components": [{"type": "Canvas", "renderMode": 1},
                                               {"type": "SetCanvasCameraOnStart", "targetCanvas": {"ref": "ui"}}]}]})"));
    Step();
    auto* canvas = rt().Find("UI")->GetComponent<engine::Canvas>();
    EXPECT_EQ(canvas->worldCamera.Get(), rt().Find("UICamera")->GetComponent<engine::Camera>());
}

// The camera is found by its tag, and there are two ways for that to fail: no active object has
// the tag, or the tagged object has no Camera. The error comes out of Step, not out of loading,
// and names the object UI so that the faulty scene entry can be found.
TEST_F(UtilityTest, SetCanvasCameraOnStartWithoutAUiCameraNamesWhatIsMissing) {
    const struct {
        const char* camera;
        const char* message;
    } cases[] = {
        {R"({"name": "Cam", "components": [{"type": "Camera"}]})", "no active object is tagged"},
        {R"({"name": "Cam", "tag": "UICamera"})", "has no Camera"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        nlohmann::json scene = nlohmann::json::parse(R"({"objects": [
          {"id": "ui", "name": "UI", "components": [{"type": "Canvas"},
                                                   {"type": "SetCanvasCameraOnStart", "targetCanvas": {"ref": "ui"}}]}]})");
        // The object under test is added to the same base scene, so the cases differ in nothing
        // but the camera.
        scene["objects"].push_back(nlohmann::json::parse(c.camera));
        engine::Scene* s = LoadSceneJson(scene, std::string("Scene") + c.message);
        try {
            Step();
            ADD_FAILURE() << "no error";
        } catch (const engine::ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("'UI'"), std::string::npos) << e.what();
        }
        // The objects of a failed case are removed before the next one, so that a leftover canvas
        // or camera cannot affect its result. Destruction is carried out at the end of a frame,
        // hence the step.
        for (engine::GameObject* go : s->GetRootGameObjects())
            engine::Object::Destroy(go);
        Step();
    }
}

} // namespace
} // namespace gestures_test

namespace gestures_test {
namespace {

// The method takes a transform and a number. The binding has to turn the reference to Cameras into
// the first and pass 1 as the second, which raises B, the child at index 1, and leaves A at 10.
// The click event is invoked directly, so no pointer or event system is involved.
TEST_F(UtilityTest, SceneDataBindsChangeVirtualCameraWithBothArguments) {
    LoadSceneJson(nlohmann::json::parse(R"({"objects": [
      {"id": "events", "name": "EventSystem", "components": [{"type": "EventSystem"}, {"type": "Utility"}]},
      {"id": "cams", "name": "Cameras", "children": [
        {"name": "A", "components": [{"type": "VirtualCamera"}]}, {"name": "B", "components": [{"type": "VirtualCamera"}]}]},
      {"name": "UI", "components": [{"type": "Canvas"}], "children": [
        {"id": "next", "name": "Next", "components": [{"type": "Image"}, {"type": "Button", "onClick": [
          {"target": {"ref": "events"}, "component": "Utility", "method": "ChangeVirtualCamera",
           "args": [{"ref": "cams"}, 1]}]}]}]}]})"));
    Step();
    rt().Find("Next")->GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_EQ(rt().Find("A")->GetComponent<engine::VirtualCamera>()->priority, 10);
    EXPECT_EQ(rt().Find("B")->GetComponent<engine::VirtualCamera>()->priority, 11);
}

} // namespace
} // namespace gestures_test
