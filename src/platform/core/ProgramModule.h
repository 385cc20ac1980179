#pragma once
// A shared module of this program (the render host, the speakers), loaded from the program's own folder
// so that a build tree and an installed game find their own copy. Not on the page, which links them in.
#ifndef __EMSCRIPTEN__

#include <string>

namespace engine {

// Loads fileName from beside the program with every symbol bound now, so a module that does not fit fails
// here with a reason instead of in the middle of a frame, and returns its entry point `symbol`. Never
// unloaded: its code, and the drivers it opened, are needed until the process ends. Throws
// std::runtime_error naming the module as `what` ("render", "audio") and its path.
void* LoadProgramModule(const std::string& fileName, const std::string& what, const char* symbol);

} // namespace engine

#endif
