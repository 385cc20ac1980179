#pragma once
// A template that cannot be read or written. The message always starts with the file (or the
// source name given for text) and says what is wrong, e.g.
//   "GestureSet/Heart.xml: line 7: "Point" has "X" = "1,5", which is not a decimal number".
#include <stdexcept>
#include <string>

namespace engine::recognizer {

class TemplateError : public std::runtime_error {
public:
    TemplateError(const std::string& source, const std::string& problem);

    const std::string& Source() const { return source_; }
    const std::string& Problem() const { return problem_; }

private:
    std::string source_;
    std::string problem_;
};

} // namespace engine::recognizer
