// A picture is checked against the device's texture limit before it is decoded: a device that takes less
// than a picture refuses it by name at load, instead of failing to create the texture later naming no file.
#include <gtest/gtest.h>

#include "platform/core/ContentError.h"
#include "platform/core/Resources.h"
#include "platform/graphics/scene/SceneFixture.h"
#include "platform/graphics/scene/Texture.h"

namespace {

class TextureLimit : public scene_test::SceneFixture {};

TEST_F(TextureLimit, APictureLargerThanTheDeviceTakesIsRefusedByName) {
    // The chalkboard pictures are 512 x 320.
    EXPECT_TRUE(engine::Resources::Load<engine::Texture>("Pictures/Chalkboard/Heart"));
    engine::Resources::ClearCache();
    device.maxTextureSize = 256;
    try {
        engine::Resources::Load<engine::Texture>("Pictures/Chalkboard/Heart");
        ADD_FAILURE() << "loaded a picture the device cannot take";
    } catch (const engine::ContentError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("Pictures/Chalkboard/Heart.png: is 512x320 pixels; a picture may be at most 256"),
                  std::string::npos)
            << what;
    }
}

} // namespace
