#pragma once
// CommandBufferPool: command buffers reused frame after frame, so a pass that takes one in Execute
// and gives it back allocates nothing once the pool and the buffers have grown.
#include <string>

namespace engine {

class CommandBuffer;

class CommandBufferPool {
public:
    // An empty buffer with the given name; give it back with Release.
    static CommandBuffer* Get(const std::string& name);
    // Clears the buffer and keeps it for the next Get. Releasing a buffer twice is ignored.
    static void Release(CommandBuffer* buffer);
    static size_t FreeCount();
};

} // namespace engine
