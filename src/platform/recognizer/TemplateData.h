#pragma once
// What a template file holds before it becomes a cloud: its normalised name and its raw points in
// document order. Tools read drawings this way (a drawing may have no usable shape at all).
#include "platform/recognizer/Point.h"

#include <string>
#include <vector>

namespace engine::recognizer {

struct TemplateData {
    std::string name;
    std::vector<Point> points;
};

} // namespace engine::recognizer
