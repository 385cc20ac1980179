/*
 * Checks that a follower takes over the position and rotation of a camera's transform every frame
 * it is allowed to, and how it comes by that transform: a reference in the scene data is kept,
 * otherwise the active, enabled camera tagged MainCamera is used. Objects are built in code or
 * loaded from inline JSON, then Step runs frames and the transforms are compared.
 * TargetCamTransform is often read before the first Step, so the target has to be available
 * without a frame having run.
 */
#include <gtest/gtest.h>

#include "MotionFixture.h"
#include "gestures/GestureTypes.h"
#include "gestures/ScreenToWorldPointFollower.h"
#include "motion/FollowCameraTransform.h"
#include "platform/graphics/scene/Camera.h"
#include "platform/graphics/scene/GraphicsTypes.h"

namespace {

class FollowCameraTransformTest : public motion_test::MotionFixture {
protected:
    // MotionFixture's constructor registers the motion and interface types but not these, and the
    // scenes below name Camera as a component type.
    FollowCameraTransformTest() { engine::RegisterGraphicsTypes(); }
};

TEST_F(FollowCameraTransformTest, FollowsTheMainCameraWhileAllowed) {
    // The camera is complete, tag and component included, before the follower is added, because
    // the target is checked with no frame in between.
    engine::GameObject* cam = Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<engine::Camera>();
    cam->transform()->SetPositionAndRotation({0, 1, -10}, Yaw(15));
    auto* follow = Create("Rig")->AddComponent<FollowCameraTransform>();
    EXPECT_EQ(follow->TargetCamTransform(), cam->transform());
    Step();
    EXPECT_EQ(follow->transform()->position(), glm::vec3(0, 1, -10));
    EXPECT_LT(AngleBetween(follow->transform()->rotation(), Yaw(15)), 1e-4f);

    // Switched off, the follower keeps its last pose. Switched on again it catches up in one frame
    // without easing, from (0, 1, -10) straight to (5, 5, 5).
    follow->canFollow = false;
    cam->transform()->SetPosition({5, 5, 5});
    Step();
    EXPECT_EQ(follow->transform()->position(), glm::vec3(0, 1, -10));
    follow->canFollow = true;
    Step();
    EXPECT_EQ(follow->transform()->position(), glm::vec3(5, 5, 5));

    // The camera going away leaves the follower where it was.
    engine::Object::Destroy(cam);
    Step(2);
    EXPECT_EQ(follow->transform()->position(), glm::vec3(5, 5, 5));
}

TEST_F(FollowCameraTransformTest, ACameraSetInSceneDataWinsAndNoCameraAtAllIsHarmless) {
    LoadSceneJson(nlohmann::json::parse(R"({"objects": [
        {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
        {"id": "ui", "name": "UI Camera", "transform": {"position": [3, 0, 0]}},
        {"name": "Rig", "components": [{"type": "FollowCameraTransform", "targetCamTransform": {"ref": "ui"}}]},
        {"name": "Lost", "components": [{"type": "FollowCameraTransform", "canFollow": false}]}
    ]})"));
    auto* follow = rt().Find("Rig")->GetComponent<FollowCameraTransform>();
    // The referenced object has no Camera component, so a plain transform is enough as a target,
    // and it wins although a tagged main camera is in the same scene.
    EXPECT_EQ(follow->TargetCamTransform(), rt().Find("UI Camera")->transform());
    Step();
    EXPECT_EQ(follow->transform()->position(), glm::vec3(3, 0, 0));
    EXPECT_FALSE(rt().Find("Lost")->GetComponent<FollowCameraTransform>()->canFollow);

    // Added after loading and without a reference, so it falls back to the tagged camera.
    auto* alone = Create("Alone")->AddComponent<FollowCameraTransform>();
    EXPECT_EQ(alone->TargetCamTransform(), rt().Find("Main Camera")->transform()) << "the main camera";
    engine::Object::Destroy(rt().Find("Main Camera"));
    Step();
    auto* orphan = Create("Orphan")->AddComponent<FollowCameraTransform>();
    EXPECT_EQ(orphan->TargetCamTransform(), nullptr);
    // A place away from the origin, so that a follower without a target jumping to zero would
    // show.
    orphan->transform()->SetPosition({1, 1, 1});
    Step(2);
    EXPECT_EQ(orphan->transform()->position(), glm::vec3(1, 1, 1));
    EXPECT_EQ(alone->TargetCamTransform(), nullptr) << "a destroyed camera counts as absent";
}

// Components that take the main camera when they are created find it wherever it stands in the file.
TEST_F(FollowCameraTransformTest, AFollowerListedBeforeItsCameraFollowsIt) {
    // Needed before loading, because Marker's component is a gesture type that the fixture does
    // not register.
    RegisterGestureTypes();
    LoadSceneJson(nlohmann::json::parse(R"({"objects": [
        {"name": "Rig", "components": [{"type": "FollowCameraTransform"}]},
        {"name": "Marker", "components": [{"type": "ScreenToWorldPointFollower"}]},
        {"name": "Holder", "children": [
          {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [2, 3, -10]},
           "components": [{"type": "Camera"}]}]}
    ]})"));
    engine::GameObject* cam = rt().Find("Main Camera");
    auto* follow = rt().Find("Rig")->GetComponent<FollowCameraTransform>();
    // Rig comes first in the file and the camera last, nested under Holder, yet the target is
    // already right before any frame runs.
    EXPECT_EQ(follow->TargetCamTransform(), cam->transform());
    EXPECT_EQ(rt().Find("Marker")->GetComponent<ScreenToWorldPointFollower>()->ScreenCamera(),
              cam->GetComponent<engine::Camera>());
    Step();
    EXPECT_EQ(follow->transform()->position(), glm::vec3(2, 3, -10));
}

TEST_F(FollowCameraTransformTest, AnInactiveOrUntaggedCameraIsNotTheMainOne) {
    LoadSceneJson(nlohmann::json::parse(R"({"objects": [
        {"name": "Rig", "components": [{"type": "FollowCameraTransform"}]},
        {"name": "Off", "tag": "MainCamera", "active": false, "components": [{"type": "Camera"}]},
        {"name": "Disabled", "tag": "MainCamera", "components": [{"type": "Camera", "enabled": false}]},
        {"name": "Plain", "components": [{"type": "Camera"}]}
    ]})"));
    // Each camera in the scene misses one condition: Off is an inactive object, Disabled has its
    // component switched off, and Plain has no tag.
    auto* follow = rt().Find("Rig")->GetComponent<FollowCameraTransform>();
    EXPECT_EQ(follow->TargetCamTransform(), nullptr);
    // A main camera that comes later (another scene, a template) is taken by a follower that found none.
    engine::GameObject* cam = Create("Late Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<engine::Camera>();
    cam->transform()->SetPosition({4, 0, 0});
    // One frame is enough both to pick up the late camera and to copy its position.
    Step();
    EXPECT_EQ(follow->TargetCamTransform(), cam->transform());
    EXPECT_EQ(follow->transform()->position(), glm::vec3(4, 0, 0));
}

} // namespace
