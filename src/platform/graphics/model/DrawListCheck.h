#pragma once
// Checks a finished draw list against a device before anything runs: every texture it samples
// is loaded and every index points at a vertex. Shared by all devices so a list that the null
// device accepts is accepted on the GPU too. Failures throw std::invalid_argument.
#include "platform/graphics/model/Device.h"
#include "platform/graphics/model/DrawList.h"

namespace engine::gfx {

class DrawListCheck {
public:
    static void Validate(const DrawList& list, const Device& device);
};

} // namespace engine::gfx
