/*
 * Checks the path before opening it, so a missing file and a folder get their own messages, then
 * copies the bytes unchanged.
 */
#include "platform/core/TextFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/ContentError.h"

namespace engine {

std::string ReadTextFile(const std::string& fullPath) {
    namespace fs = std::filesystem;
    // The error code keeps filesystem exceptions from escaping in place of ContentError.
    std::error_code ec;
    auto status = fs::status(fullPath, ec);
    if (ec || !fs::exists(status)) throw ContentError(fullPath, "no such file");
    if (fs::is_directory(status)) throw ContentError(fullPath, "is a folder, not a file");
    std::ifstream in(fullPath, std::ios::binary);
    if (!in) throw ContentError(fullPath, std::string("cannot open the file: ") + std::strerror(errno));
    std::ostringstream ss;
    ss << in.rdbuf();
    // An empty file passes this test and returns an empty string.
    if (in.bad()) throw ContentError(fullPath, "cannot read the file");
    return ss.str();
}

} // namespace engine
