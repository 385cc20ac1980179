#pragma once
// A recorded pointer script replayed elsewhere: its drawing scaled about its own middle and moved to a
// centre on screen, its frames counted from a later start. Tests draw templates wherever they need them.
#include <memory>

#include <glm/glm.hpp>

#include "platform/input/model/ScriptedInput.h"

namespace testing_support {

std::shared_ptr<engine::ScriptedInput> MovedScript(const engine::ScriptedInput& original, glm::vec2 center,
                                                   long startFrame, float scale);

} // namespace testing_support
