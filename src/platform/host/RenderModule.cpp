#include "platform/host/RenderHost.h"

// The browser's page links its render host in; there is nothing to load.
#ifndef __EMSCRIPTEN__

#include <string>

#include "platform/core/ProgramModule.h"

namespace engine {

std::unique_ptr<RenderHost> LoadRenderHost(const std::string& fileName, glm::ivec2 size, bool window) {
    auto create =
        reinterpret_cast<CreateRenderHostFn>(LoadProgramModule(fileName, "render", kCreateRenderHost));
    return std::unique_ptr<RenderHost>(create(size, window));
}

} // namespace engine

#endif
