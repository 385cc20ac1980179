#pragma once
// RenderHost: real pixels for a run - a GLES context offscreen (no display needed) or in a window, the
// render pipeline with the interface drawn at its UI stage, the window's input, size and fullscreen
// behaviour, and screenshots of chosen frames. On the desktop the host lives in a module of its own,
// loaded only when pixels are asked for, so a headless run never loads the window system, GL or audio.
#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "platform/host/Engine.h"

namespace engine {

class Runtime;

class RenderHost : public FrameHost {
public:
    // Adds the pipeline to the runtime with the game's pipeline data; call once, after the platform
    // modules are installed.
    virtual void Attach(Runtime& rt) = 0;
    // Saves that frame as a PNG once it is drawn.
    virtual void ScreenshotAt(long frame, const std::string& path) = 0;
    // The backend and the GL renderer, for the log.
    virtual std::string Describe() const = 0;
};

// What a render module exports under kCreateRenderHost: a new host of `size` pixels, in a window or
// offscreen. Throws when no context can be made.
using CreateRenderHostFn = RenderHost* (*)(glm::ivec2 size, bool window);
inline constexpr const char* kCreateRenderHost = "QuillCreateRenderHost";

#ifndef __EMSCRIPTEN__
// Loads the render module `fileName` from the running program's folder (once; it stays loaded, the
// drivers it opened with it) and makes a host. Throws std::runtime_error naming the module's path
// and the loader's reason when it cannot be loaded.
std::unique_ptr<RenderHost> LoadRenderHost(const std::string& fileName, glm::ivec2 size, bool window);
#endif

} // namespace engine
