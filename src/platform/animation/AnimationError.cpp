#include "platform/animation/AnimationError.h"

namespace engine {
namespace {
std::string Compose(const std::string& file, const std::string& entry, const std::string& message) {
    std::string text = file.empty() ? std::string("<animator controller>") : file;
    if (!entry.empty()) text += ": " + entry;
    return text + ": " + message;
}
} // namespace

AnimationError::AnimationError(std::string file, std::string entry, const std::string& message)
    : ContentError(Compose(file, entry, message)), file_(std::move(file)), entry_(std::move(entry)) {}

} // namespace engine
