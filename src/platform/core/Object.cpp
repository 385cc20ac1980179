/*
 * Gives each object an increasing id and a shared life token, which outlives it so that remaining
 * references can see it died.
 */
#include "platform/core/Object.h"

#include "platform/core/Runtime.h"

namespace engine {
namespace {
int64_t g_nextId = 1;
}

Object::Object() : id_(g_nextId++), token_(std::make_shared<LifeToken>()) {}
Object::~Object() {
    token_->alive = false;
}

void Object::Destroy(Object* obj, float t) {
    if (!obj) return;
    Runtime::Get().QueueDestroy(obj, t);
}

} // namespace engine
