// Flat shapes at several depths cover each other by depth from wherever the camera looks: in front of
// them, behind them and from an angle, whatever order they were made in.
#include "OffscreenFixture.h"
#include "platform/core/Transform.h"
#include "platform/graphics/scene/Camera.h"
#include "platform/graphics/scene/SceneFixture.h"
#include "platform/graphics/scene/ShapeRenderer.h"

namespace {

struct Pose {
    const char* name;
    glm::vec3 position;
    glm::vec3 euler;
    const char* front; // the shape that must end up in front
};
// Near sits at z 0, Far at z 3; Near is made first, so list order would draw it first everywhere.
const Pose kPoses[] = {
    {"in front", {0, 0, -10}, {0, 0, 0}, "Near"},
    {"behind", {0, 0, 13}, {0, 180, 0}, "Far"},
    {"front left, turned", {-6, 0, -6}, {0, 45, 0}, "Near"},
    {"behind right, turned", {6, 0, 9}, {0, 225, 0}, "Far"},
};

engine::ShapeRenderer* Flat(engine::GameObject* go, glm::vec3 pos, glm::vec4 color) {
    go->transform()->SetPosition(pos);
    auto* s = go->AddComponent<engine::ShapeRenderer>();
    s->size = {2, 2};
    s->color = color;
    return s;
}

class Occlusion : public scene_test::SceneFixture {};

TEST_F(Occlusion, OpaqueShapesDrawFarToNearFromEveryCamera) {
    engine::Camera* cam = MainCamera();
    Flat(Create("Near"), {0, 0, 0}, {1, 0, 0, 1});
    Flat(Create("Far"), {0, 0, 3}, {0, 0, 1, 1});
    for (const Pose& p : kPoses) {
        SCOPED_TRACE(p.name);
        cam->transform()->SetPosition(p.position);
        cam->transform()->SetEulerAngles(p.euler);
        Step();
        ASSERT_EQ(pipeline.drawOrder().size(), 2u);
        EXPECT_EQ(pipeline.drawOrder().back()->gameObject()->name(), p.front)
            << "the nearer shape draws last";
    }
    // A sorting order still layers shapes on purpose, whatever their depth.
    rt().Find("Far")->GetComponent<engine::ShapeRenderer>()->sortingOrder = 1;
    cam->transform()->SetPosition({0, 0, -10});
    cam->transform()->SetEulerAngles({0, 0, 0});
    Step();
    EXPECT_EQ(pipeline.drawOrder().back()->gameObject()->name(), "Far");
}

class OcclusionRender : public render_test::OffscreenFixture {
protected:
    void SetUp() override {
        loadPipelineData = false;
        Open(180, 320);
    }
};

TEST_F(OcclusionRender, TheNearerShapeShowsFromBothSides) {
    if (!device) return;
    engine::GameObject* camObject = Create("Main Camera");
    camObject->SetTag("MainCamera");
    auto* cam = camObject->AddComponent<engine::Camera>();
    cam->backgroundColor = {1, 1, 1, 1};
    Flat(Create("Near"), {0, 0, 0}, {1, 0, 0, 1});
    Flat(Create("Far"), {0, 0, 3}, {0, 0, 1, 1});
    for (const Pose& p : kPoses) {
        SCOPED_TRACE(p.name);
        camObject->transform()->SetPosition(p.position);
        camObject->transform()->SetEulerAngles(p.euler);
        Step();
        Capture();
        const glm::ivec3 expected = std::string(p.front) == "Near" ? Rgb(1, 0, 0) : Rgb(0, 0, 1);
        EXPECT_TRUE(Near(Pixel(0.5f, 0.5f), expected))
            << "centre " << Pixel(0.5f, 0.5f).r << "," << Pixel(0.5f, 0.5f).g << "," << Pixel(0.5f, 0.5f).b;
    }
}

} // namespace
