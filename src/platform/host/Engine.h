#pragma once
// Engine: puts a runtime together with every module it needs (input, tweens, animators, and the
// interface, graphics and physics services), and the hosts that drive its frame function.
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Runtime.h"

namespace engine {

// Registers every runtime component type; safe to call more than once.
void RegisterPlatformTypes();

// Adds the modules' frame steps to a fresh runtime, in frame order.
void InstallPlatform(Runtime& rt);

// Runs frames of a fixed step until `frames` have run, the game quits, or `stop` says so.
// Returns the number of frames run.
long RunHeadless(Runtime& rt, float dt, long frames, const std::function<bool()>& stop = {});

} // namespace engine
