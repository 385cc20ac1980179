#pragma once
// Reading a whole file as text, for every reader of content and scripts (JSON, input scripts, controllers,
// shaders): read whole or not at all, and refused before it is read when larger than any content needs
// (platform/core/WholeFile.h).
#include <cstddef>
#include <string>

namespace engine {

// The largest content text file: level one's largest is 27 KB, and a generated scene or animator of
// 100,000 entries stays under 8 MB.
inline constexpr std::size_t kMaxContentFileBytes = std::size_t{16} << 20;

// The file's bytes; a missing file, a folder, an unreadable file or one of more than `maxBytes` is a
// ContentError naming it.
std::string ReadTextFile(const std::string& fullPath, std::size_t maxBytes = kMaxContentFileBytes);

} // namespace engine
