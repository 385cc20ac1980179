// A canvas's "worldCamera" in a scene file: the camera itself, its object or another component of its
// object all mean that Camera; anything else is refused when the scene is read, naming file and entry.
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "UiFixture.h"
#include "platform/core/ContentError.h"
#include "platform/graphics/scene/Camera.h"
#include "platform/graphics/scene/GraphicsTypes.h"

namespace {

// Holds what the two parameterized suites and the single test below share: the type registration
// and the scene builder.
class CanvasCameraTest : public ui_test::UiFixture {
protected:
    // Runs before any test body, so the Camera type is registered by the time a scene that names
    // it is loaded.
    CanvasCameraTest() { engine::RegisterGraphicsTypes(); }

    // A camera object "cam" (its Camera "camComp", beside it a CanvasGroup "camGroup"), a plain object
    // "plain" and a canvas whose worldCamera is `ref`.
    static nlohmann::json Scene(const nlohmann::json& ref) {
        // The Canvas entry is left without a worldCamera here; the line after the literal adds it,
        // so one scene serves good, bad and null references.
        nlohmann::json j = nlohmann::json::parse(R"({"objects": [
            {"id": "cam", "name": "UICamera",
             "components": [{"type": "CanvasGroup", "id": "camGroup"}, {"type": "Camera", "id": "camComp"}]},
            {"id": "plain", "name": "Plain", "components": [{"type": "CanvasScaler", "id": "scaler"}]},
            {"id": "panel", "name": "Panel", "components": [{"type": "Canvas", "renderMode": 1}]}
        ]})");
        // Goes by position: objects[2] is "panel" and its first component is the Canvas.
        // Reordering the literal would put the reference on another entry.
        j["objects"][2]["components"][0]["worldCamera"] = ref;
        return j;
    }
};

// One id in the scene that must lead to the camera.
struct GoodRef {
    const char* id;
};

// The fixture already brings in the test base class, so only the parameter interface is added;
// inheriting TestWithParam as well would bring that base in twice.
class CanvasCameraGood : public CanvasCameraTest, public ::testing::WithParamInterface<GoodRef> {};

TEST_P(CanvasCameraGood, AnyReferenceIntoTheCameraObjectMeansItsCamera) {
    // For the id "cam" the canvas entry reads "worldCamera": {"ref": "cam"}.
    LoadSceneJson(Scene({{"ref", GetParam().id}}));
    const auto* canvas = rt().Find("Panel")->GetComponent<engine::Canvas>();
    const auto* camera = rt().Find("UICamera")->GetComponent<engine::Camera>();
    // Stops here on null: an unresolved reference also yields null, and the two would then compare
    // equal below.
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(canvas->worldCamera.Get(), camera);
    EXPECT_EQ(canvas->RenderCamera(), camera);
}

// The Camera itself, its object, and the CanvasGroup that sits beside it.
INSTANTIATE_TEST_SUITE_P(Refs, CanvasCameraGood,
                         ::testing::Values(GoodRef{"camComp"}, GoodRef{"cam"}, GoodRef{"camGroup"}));

// An id that must be refused, and a piece of text the error has to contain for it.
struct BadRef {
    const char* id;
    const char* says;
};

class CanvasCameraBad : public CanvasCameraTest, public ::testing::WithParamInterface<BadRef> {};

TEST_P(CanvasCameraBad, AReferenceToNoCameraIsRefusedNamingFileAndEntry) {
    try {
        LoadSceneJson(Scene({{"ref", GetParam().id}}), "Bad");
        // Reached only when loading did not throw; it records the failure and returns from the
        // test.
        FAIL() << "expected a content error";
    } catch (const engine::ContentError& e) {
        const std::string what = e.what();
        // The name "Bad" given to the loader comes back as the file name "Bad.scene.json".
        EXPECT_EQ(e.File(), "Bad.scene.json") << what;
        for (const char* part :
             {"Bad.scene.json", "'Panel'", "component Canvas", "worldCamera", GetParam().id, GetParam().says})
            EXPECT_NE(what.find(part), std::string::npos) << part << " missing in: " << what;
    }
}

// The first two ids exist, but their object has no Camera, so the message names the wanted type.
// The third is no id in the scene and is reported as dangling.
INSTANTIATE_TEST_SUITE_P(Refs, CanvasCameraBad,
                         ::testing::Values(BadRef{"plain", "(Camera)"}, BadRef{"scaler", "(Camera)"},
                                           BadRef{"nobody", "dangling"}));

TEST_F(CanvasCameraTest, UnsetMeansTheMainCameraAndADestroyedCameraFallsBackToIt) {
    // A JSON null is accepted and leaves the reference empty.
    LoadSceneJson(Scene(nullptr));
    auto* canvas = rt().Find("Panel")->GetComponent<engine::Canvas>();
    EXPECT_FALSE(canvas->worldCamera);
    engine::GameObject* main = Create("Main");
    // The scene already holds the camera of UICamera, which has no tag, so the tag is what marks
    // this one as the main camera.
    main->SetTag("MainCamera");
    auto* mainCamera = main->AddComponent<engine::Camera>();
    EXPECT_EQ(canvas->RenderCamera(), mainCamera);

    canvas->worldCamera = rt().Find("UICamera")->GetComponent<engine::Camera>();
    // Shows that the assigned camera is in use, so that the last check proves a real change back.
    EXPECT_NE(canvas->RenderCamera(), mainCamera);
    engine::Object::Destroy(rt().Find("UICamera"));
    // The destroyed object goes away during this step; the canvas is asked only afterwards and
    // never has its worldCamera reset by hand.
    Step();
    EXPECT_EQ(canvas->RenderCamera(), mainCamera);
}

} // namespace
