#pragma once
// RenderView: what a renderer needs to know about the camera it is drawn for.
#include <glm/glm.hpp>

namespace engine {

class Camera;
class RenderPipeline;

struct RenderView {
    const Camera* camera = nullptr;
    RenderPipeline* pipeline = nullptr; // resolves textures and global properties
    glm::vec3 position{0.0f};
    glm::vec3 forward{0.0f, 0.0f, 1.0f};
    glm::vec3 right{1.0f, 0.0f, 0.0f};
    glm::vec3 up{0.0f, 1.0f, 0.0f};
    glm::mat4 worldToCamera{1.0f};
    glm::mat4 cameraToWorld{1.0f};
};

} // namespace engine
