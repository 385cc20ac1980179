/*
 * Finds the scene file for errors raised by a component; without an object or a scene the file is
 * empty, so the message has no prefix.
 */
#include "platform/core/ContentError.h"

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace engine {

namespace {
std::string SceneFileOf(const Component& c) {
    const GameObject* go = c.gameObject();
    return go && go->scene() ? go->scene()->file() : std::string();
}
} // namespace

ContentError::ContentError(const Component& where, std::string problem)
    : ContentError(SceneFileOf(where), std::move(problem)) {}

} // namespace engine
