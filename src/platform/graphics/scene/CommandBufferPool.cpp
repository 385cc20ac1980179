#include "platform/graphics/scene/CommandBufferPool.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/graphics/scene/CommandBuffer.h"

namespace engine {
namespace {
struct Pool {
    std::vector<std::unique_ptr<CommandBuffer>> all;
    std::vector<CommandBuffer*> free;
};
Pool& P() {
    static Pool p;
    return p;
}
} // namespace

CommandBuffer* CommandBufferPool::Get(const std::string& name) {
    Pool& p = P();
    CommandBuffer* b = nullptr;
    if (!p.free.empty()) {
        b = p.free.back();
        p.free.pop_back();
    } else {
        p.all.push_back(std::make_unique<CommandBuffer>());
        b = p.all.back().get();
        p.free.reserve(p.all.size());
    }
    b->name = name;
    b->Clear();
    return b;
}

void CommandBufferPool::Release(CommandBuffer* buffer) {
    if (!buffer) return;
    Pool& p = P();
    if (std::find(p.free.begin(), p.free.end(), buffer) != p.free.end()) return;
    buffer->Clear();
    p.free.push_back(buffer);
}

size_t CommandBufferPool::FreeCount() { return P().free.size(); }

} // namespace engine
