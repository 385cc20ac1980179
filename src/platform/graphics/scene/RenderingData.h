#pragma once
// RenderingData: what a pass knows about the camera frame it is part of.
#include "platform/graphics/scene/RenderTextureDescriptor.h"

namespace engine {

class Camera;

struct RenderingData {
    Camera* camera = nullptr;
    RenderTextureDescriptor cameraTargetDescriptor;
};

} // namespace engine
