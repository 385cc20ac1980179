#pragma once
// A runtime with the scene graphics registered and a render pipeline on a null device. The device
// is a base so it outlives the runtime (the pipeline hands textures back to it when it goes).
#include <gtest/gtest.h>

#include "platform/core/Screen.h"
#include "platform/graphics/null/NullDevice.h"
#include "platform/graphics/scene/Camera.h"
#include "platform/graphics/scene/GraphicsTypes.h"
#include "platform/graphics/scene/RenderPipeline.h"
#include "support/RuntimeFixture.h"

namespace scene_test {

struct DeviceHolder {
    engine::gfx::NullDevice device{{1080, 1920}};
};

class SceneFixture : public DeviceHolder, public testing_support::RuntimeFixture {
protected:
    SceneFixture() : pipeline(engine::RenderPipeline::Install(rt(), device)) {
        engine::RegisterGraphicsTypes();
    }

    // An unturned main camera at `position`, looking along +z.
    engine::Camera* MainCamera(glm::vec3 position = glm::vec3(0.0f),
                               const std::string& name = "Main Camera") {
        engine::GameObject* go = Create(name);
        go->SetTag("MainCamera");
        go->transform()->SetPosition(position);
        return go->AddComponent<engine::Camera>();
    }

    engine::RenderPipeline& pipeline;
};

inline void ExpectVec(glm::vec3 actual, glm::vec3 expected, float eps = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

} // namespace scene_test
