/*
 * Loads a shared module from the folder of the running executable and returns the address of one
 * named symbol, turning loader failures into exceptions.
 */
#include "platform/core/ProgramModule.h"

#ifndef __EMSCRIPTEN__

#include <dlfcn.h>

#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace engine {

namespace {

std::filesystem::path ProgramFolder() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    // If the link cannot be read, the search falls back to the working directory.
    return ec ? std::filesystem::path(".") : self.parent_path();
}

} // namespace

void* LoadProgramModule(const std::string& fileName, const std::string& what, const char* symbol) {
    const std::string path = (ProgramFolder() / fileName).string();
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        // dlerror clears the pending message when read, so it is fetched once and kept.
        const char* reason = ::dlerror();
        std::string why = reason ? reason : "unknown reason";
        // Strips a leading "path: " from the reason, the 2 covering the colon and space, so the
        // path is not printed twice.
        if (why.rfind(path + ": ", 0) == 0) why.erase(0, path.size() + 2); // the loader names the file too
        throw std::runtime_error("cannot load the " + what + " module " + path + ": " + why);
    }
    void* entry = ::dlsym(module, symbol);
    if (!entry) throw std::runtime_error("the " + what + " module " + path + " has no " + symbol);
    return entry;
}

} // namespace engine

#endif
