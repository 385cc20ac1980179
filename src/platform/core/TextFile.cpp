/*
 * Passes path and size limit straight to ReadWholeFile, adding no text conversion.
 */
#include "platform/core/TextFile.h"

#include "platform/core/WholeFile.h"

namespace engine {

std::string ReadTextFile(const std::string& fullPath, std::size_t maxBytes) {
    return ReadWholeFile(fullPath, maxBytes);
}

} // namespace engine
