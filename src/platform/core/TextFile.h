#pragma once
// Reading a whole file as text, for every reader of content and scripts (JSON, input scripts, controllers).
#include <string>

namespace engine {

// The file's bytes; a missing file, a folder or an unreadable file is a ContentError naming it.
std::string ReadTextFile(const std::string& fullPath);

} // namespace engine
