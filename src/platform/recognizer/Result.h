#pragma once
// What a classification reports: the winning template's name (or "No match") and a score in 0..1.
#include <string>

namespace engine::recognizer {

struct Result {
    std::string gestureClass;
    float score = 0.0f;
};

} // namespace engine::recognizer
