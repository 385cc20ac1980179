/*
 * Hands out command buffers and takes them back, with all_ owning every buffer made and free_
 * pointing at those not in use. The static calls find the current runtime's pool and pass on to
 * Take and GiveBack.
 */
#include "platform/graphics/scene/CommandBufferPool.h"

#include <algorithm>

#include "platform/core/ContentError.h"
#include "platform/core/Runtime.h"
#include "platform/graphics/scene/CommandBuffer.h"

namespace engine {

// Defined here, where CommandBuffer is a complete type, because the unique_ptrs in all_ need that
// to delete it.
CommandBufferPool::CommandBufferPool() = default;
CommandBufferPool::~CommandBufferPool() = default;

CommandBufferPool& CommandBufferPool::Of(Runtime& rt) {
    return rt.Ensure<CommandBufferPool>();
}

CommandBuffer* CommandBufferPool::Get(const std::string& name) {
    return Of(Runtime::Get()).Take(name);
}

void CommandBufferPool::Release(CommandBuffer* buffer) {
    if (!buffer) return;
    Of(Runtime::Get()).GiveBack(buffer);
}

size_t CommandBufferPool::FreeCount() {
    // Looks the pool up instead of ensuring it, so asking for the count does not create one.
    const CommandBufferPool* pool = Runtime::FindInCurrent<CommandBufferPool>();
    return pool ? pool->free_.size() : 0;
}

CommandBuffer* CommandBufferPool::Take(const std::string& name) {
    CommandBuffer* b = nullptr;
    if (!free_.empty()) {
        b = free_.back();
        free_.pop_back();
    } else {
        all_.push_back(std::make_unique<CommandBuffer>());
        b = all_.back().get();
        // Room for every buffer at once: as free_ holds none twice, the push_back in GiveBack
        // never has to reallocate.
        free_.reserve(all_.size());
    }
    b->name = name;
    b->Clear();
    return b;
}

void CommandBufferPool::GiveBack(CommandBuffer* buffer) {
    // Kept only if it is ours: a buffer of another runtime (or none) would dangle once its owner is gone.
    if (std::none_of(all_.begin(), all_.end(), [buffer](const auto& b) { return b.get() == buffer; }))
        throw UsageError("CommandBufferPool::Release: command buffer '" + buffer->name +
                         "' was not taken from this runtime's pool");
    if (std::find(free_.begin(), free_.end(), buffer) != free_.end()) return;
    buffer->Clear();
    free_.push_back(buffer);
}

} // namespace engine
