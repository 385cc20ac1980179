#pragma once
// GestureResult: what every recognition listener receives for an accepted drawing.
#include <string>

#include <glm/glm.hpp>

struct GestureResult {
    std::string GestureClass; // the accepted entry's gestureName
    float Score = 0.0f;       // 0..1
    int Index = 0;            // the entry's choice: 0 choice one, 1 choice two
    glm::vec3 Center{0.0f};   // mean of the centres of the stroke lines' world bounding boxes
};
