/*
 * Builds the message as source, colon, problem, and keeps both parts separately too.
 */
#include "platform/recognizer/TemplateError.h"

namespace engine::recognizer {

TemplateError::TemplateError(const std::string& source, const std::string& problem)
    : std::runtime_error(source + ": " + problem), source_(source), problem_(problem) {}

} // namespace engine::recognizer
