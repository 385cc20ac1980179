#include "platform/host/RenderHost.h"

// The browser's page links its render host in; there is nothing to load.
#ifndef __EMSCRIPTEN__

#include <dlfcn.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace engine {

namespace {

std::filesystem::path ProgramFolder() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path(".") : self.parent_path();
}

} // namespace

std::unique_ptr<RenderHost> LoadRenderHost(const std::string& fileName, glm::ivec2 size, bool window) {
    const std::string path = (ProgramFolder() / fileName).string();
    // Every symbol bound now, so a module that does not fit this program fails here with a reason
    // instead of in the middle of a frame. Never closed: the host's code and the drivers it opened
    // are needed until the process ends.
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        const char* reason = ::dlerror();
        std::string why = reason ? reason : "unknown reason";
        if (why.rfind(path + ": ", 0) == 0) why.erase(0, path.size() + 2); // the loader names the file too
        throw std::runtime_error("cannot load the render module " + path + ": " + why);
    }
    auto create = reinterpret_cast<CreateRenderHostFn>(::dlsym(module, kCreateRenderHost));
    if (!create) throw std::runtime_error("the render module " + path + " has no " + kCreateRenderHost);
    return std::unique_ptr<RenderHost>(create(size, window));
}

} // namespace engine

#endif
