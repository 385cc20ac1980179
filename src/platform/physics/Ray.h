#pragma once
// Ray: an origin and a unit direction, as cameras hand them to raycasts.
#include <glm/glm.hpp>

namespace engine {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f}; // unit length when made by the runtime

    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

} // namespace engine
