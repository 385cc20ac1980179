/*
 * Builds the error text as entry, colon, message, with a placeholder for an empty file name.
 */
#include "platform/animation/AnimationError.h"

namespace engine {

AnimationError::AnimationError(std::string file, std::string entry, const std::string& message)
    : ContentError(file.empty() ? std::string("<animator controller>") : std::move(file),
                   entry.empty() ? message : entry + ": " + message),
      entry_(std::move(entry)) {}

} // namespace engine
