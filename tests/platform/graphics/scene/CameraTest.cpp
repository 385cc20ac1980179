// Screen and world points, rays, the main camera.
#include <cmath>

#include "SceneFixture.h"
#include "platform/graphics/scene/VirtualCamera.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"

using namespace engine;
using scene_test::ExpectVec;

namespace {

// The tests here check how a camera turns pixels into world points and rays and back, which camera
// counts as the main one, and how cameras load from scene data. Every test builds its cameras
// through the fixture and compares the results with values worked out by hand. Those values rest
// on a screen of 1080 by 1920 with its origin at the lower left, and on depth measured along the
// view direction. Changes such as destroying an object or following a virtual camera are checked
// only after a Step.
class CameraTest : public scene_test::SceneFixture {};

TEST_F(CameraTest, ScreenToWorldAtDepthTenAndBackRoundTrips) {
    struct Pose {
        glm::vec3 position;
        glm::vec3 euler;
        bool orthographic;
    } poses[] = {{{0, 0, 0}, {0, 0, 0}, false},
                 {{1, 2, -10}, {10, 20, 0}, false},
                 {{-3, 0.5f, 4}, {-30, 135, 15}, false},
                 {{2, -1, 0}, {0, 45, 0}, true}};
    // The centre, two opposite corners, a point inside, and the middle of the lower right pixel.
    const glm::vec2 points[] = {{0, 0}, {540, 960}, {1080, 1920}, {100, 1500}, {1079.5f, 0.5f}};
    for (const Pose& pose : poses) {
        Camera* cam = MainCamera(pose.position);
        cam->transform()->SetEulerAngles(pose.euler);
        cam->orthographic = pose.orthographic;
        for (glm::vec2 p : points) {
            SCOPED_TRACE(testing::Message()
                         << "camera at " << pose.position.x << "," << pose.position.y << " ortho "
                         << pose.orthographic << ", point " << p.x << "," << p.y);
            const glm::vec3 world = cam->ScreenToWorldPoint({p.x, p.y, 10.0f});
            // Depth is measured along the view direction.
            EXPECT_NEAR(glm::dot(world - pose.position, cam->transform()->forward()), 10.0f, 1e-3f);
            // The tolerance is in pixels here, so 2e-2 is a fiftieth of a pixel.
            ExpectVec(cam->WorldToScreenPoint(world), {p.x, p.y, 10.0f}, 2e-2f);
        }
        // Each pose makes another camera, so the old one is switched off before the next is set
        // up.
        cam->gameObject()->SetActive(false);
    }
}

TEST_F(CameraTest, ScreenEdgesAtDepthFollowTheFieldOfViewAndAspect) {
    Camera* cam = MainCamera();
    cam->fieldOfView = 60.0f;
    // The field of view is the full vertical angle, so half of 60 degrees gives 10 * tan(30) =
    // 5.77 up and 5.77 * 1080 / 1920 = 3.25 to the side.
    const float halfH = 10.0f * std::tan(glm::radians(30.0f));
    const float halfW = halfH * 1080.0f / 1920.0f;
    ExpectVec(cam->ScreenToWorldPoint({540, 960, 10}), {0, 0, 10});
    ExpectVec(cam->ScreenToWorldPoint({540, 1920, 10}), {0, halfH, 10});
    ExpectVec(cam->ScreenToWorldPoint({0, 0, 10}), {-halfW, -halfH, 10});

    // The matrix the pipeline draws with puts world points on the same pixels.
    const glm::vec3 world(1.0f, -2.0f, 7.0f);
    const glm::vec4 clip = cam->viewProjectionMatrix() * glm::vec4(world, 1.0f);
    // Dividing by w gives the range -1 to 1 on both axes, and (ndc + 1) * 540 then stretches x
    // over 0 to 1080.
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    const glm::vec3 screen = cam->WorldToScreenPoint(world);
    EXPECT_NEAR((ndc.x + 1.0f) * 540.0f, screen.x, 1e-2f);
    EXPECT_NEAR((ndc.y + 1.0f) * 960.0f, screen.y, 1e-2f);
    EXPECT_GT(clip.z / clip.w, -1.0f);
    EXPECT_LT(clip.z / clip.w, 1.0f);

    // Another screen size changes the aspect.
    Screen::width = 1920;
    Screen::height = 1080;
    // The half height stays 5.77 because the angle is vertical; only the width follows the new
    // aspect, 5.77 * 1920 / 1080 = 10.26.
    ExpectVec(cam->ScreenToWorldPoint({1920, 540, 10}), {halfH * 1920.0f / 1080.0f, 0, 10});
}

TEST_F(CameraTest, ScreenPointRaysStartOnTheNearPlaneAndHitWhatIsUnderThePoint) {
    Physics::Install(rt());
    Camera* cam = MainCamera({0, 0, -10});
    // The sphere is centred on the world point under the pixel, so a ray through that same pixel
    // must pass through its middle.
    const glm::vec3 target = cam->ScreenToWorldPoint({800, 1200, 10});
    GameObject* head = Create("Head");
    head->transform()->SetPosition(target);
    head->AddComponent<SphereCollider>()->radius = 0.5f;

    const Ray ray = cam->ScreenPointToRay(glm::vec2(800, 1200));
    EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
    // The near plane is a depth along the view direction; the straight distance from the camera to
    // an off-centre ray's origin is longer.
    EXPECT_NEAR(glm::dot(ray.origin - cam->transform()->position(), cam->transform()->forward()),
                cam->nearClipPlane, 1e-4f);
    auto hit = Physics::Raycast(ray, 100.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject(), head);
    // A ray through another pixel misses it.
    EXPECT_FALSE(Physics::Raycast(cam->ScreenPointToRay(glm::vec2(100, 100)), 100.0f));
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    GameObject* plain = Create("Plain");
    plain->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), nullptr) << "untagged cameras are never main";
    Camera* first = MainCamera({}, "First");
    Camera* second = MainCamera({}, "Second");
    EXPECT_EQ(Camera::main(), first);
    first->SetEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    // The first camera takes the role back as soon as it is enabled, so the choice doesn't go to
    // whichever was enabled last.
    first->SetEnabled(true);
    EXPECT_EQ(Camera::main(), first);
    first->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), second);
    // The first camera is still inactive and the plain one has no tag, so nothing is left once the
    // Step has carried out the destruction.
    Object::Destroy(second->gameObject());
    Step();
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, CamerasReadFromSceneFiles) {
    LoadSceneJson(nlohmann::json::parse(R"({"objects":[
        {"id":"c","name":"Main Camera","tag":"MainCamera","transform":{"position":[0,1,-10]},
         "components":[{"type":"Camera","fieldOfView":40,"nearClipPlane":0.5,"backgroundColor":[0.2,0.3,0.4,1],
                        "orthographic":false,"depth":-1},
                       {"type":"CameraBrain","defaultBlendTime":0.5,"defaultBlendStyle":2}]},
        {"id":"v","name":"Door View","transform":{"position":[3,1,-4]},
         "components":[{"type":"VirtualCamera","priority":11,"fieldOfView":30}]}]})"));
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 40.0f);
    EXPECT_FLOAT_EQ(cam->nearClipPlane, 0.5f);
    EXPECT_FLOAT_EQ(cam->backgroundColor.g, 0.3f);
    EXPECT_FLOAT_EQ(cam->depth, -1.0f);
    // One step puts the virtual camera's view on the real camera exactly, replacing the position
    // (0, 1, -10) and the field of view 40, although a blend time of 0.5 is set.
    Step();
    ExpectVec(cam->transform()->position(), {3, 1, -4});
    EXPECT_FLOAT_EQ(cam->fieldOfView, 30.0f);
}

} // namespace
