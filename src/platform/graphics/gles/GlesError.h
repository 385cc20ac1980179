#pragma once
// The one error type of the GLES backend: a single line saying what failed and why (context
// creation, shader compilation, incomplete framebuffers), fit for the game's top-level report.
#include <stdexcept>
#include <string>

namespace engine::gfx {

class GlesError : public std::runtime_error {
public:
    // Newlines in `message` (driver logs) are folded so the error stays on one line.
    explicit GlesError(const std::string& message);
};

} // namespace engine::gfx
