#pragma once
// CommandBufferPool: command buffers reused frame after frame, so a pass that takes one in Execute
// and gives it back allocates nothing once the pool and the buffers have grown. Each runtime has a pool
// of its own in a service slot, made on its first Get; Get and Release act on the current runtime's, so
// one runtime never hands out a buffer another one owns, and its buffers go with it.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class CommandBuffer;
class Runtime;

class CommandBufferPool {
public:
    // An empty buffer with the given name; give it back with Release. A UsageError without a runtime.
    static CommandBuffer* Get(const std::string& name);
    // Clears the buffer and keeps it for the next Get. Releasing a buffer twice is ignored; a buffer the
    // current runtime's pool did not hand out is a UsageError.
    static void Release(CommandBuffer* buffer);
    // Buffers waiting in the current runtime's pool (none without a runtime).
    static size_t FreeCount();

    CommandBufferPool();
    ~CommandBufferPool();
    CommandBufferPool(const CommandBufferPool&) = delete;
    CommandBufferPool& operator=(const CommandBufferPool&) = delete;

private:
    static CommandBufferPool& Of(Runtime& rt);
    CommandBuffer* Take(const std::string& name);
    void GiveBack(CommandBuffer* buffer);

    std::vector<std::unique_ptr<CommandBuffer>> all_;
    std::vector<CommandBuffer*> free_;
};

} // namespace engine
