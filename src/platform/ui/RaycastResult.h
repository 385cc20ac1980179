#pragma once
// One interface hit under a screen point. Results come topmost first; the object reference tests false
// once the object is destroyed, so a list kept across frames is safe to read.
#include <glm/glm.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace engine {

class Graphic;

struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<Graphic> graphic;
    glm::vec2 screenPosition{0.0f};
    int sortingOrder = 0; // of the hit's canvas
    int depth = 0;        // draw index; larger is drawn later, on top
    int index = 0;        // position in the result list
};

} // namespace engine
