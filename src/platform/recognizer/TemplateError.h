#pragma once
// A template that cannot be read or written. The message always starts with the file (or the
// source name given for text) and says what is wrong, e.g.
//   "GestureSet/Heart.xml: line 7: "Point" has "X" = "1,5", which is not a decimal number".
// A ContentError like every other content problem, so callers report it without wrapping it.
#include <string>

#include "platform/core/ContentError.h"

namespace engine::recognizer {

class TemplateError : public ContentError {
public:
    TemplateError(const std::string& source, const std::string& problem) : ContentError(source, problem) {}
};

} // namespace engine::recognizer
