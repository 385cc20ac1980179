/*
 * Finds the cameras in play and converts between world space and screen pixels. Cameras enter a
 * per-runtime listing on registration, and the lookups filter it at the time of asking. The
 * matrices and the point conversions share the same left-handed convention, looking along +z, and
 * the same aspect from the current screen size. The point conversions work from the transform
 * directly rather than through the matrices, so a change to the projection has to be made in both
 * places.
 */
#include "platform/graphics/scene/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/serialize/Archive.h"

namespace engine {
Camera::Camera() = default;

Camera::~Camera() {
    // Without this the listing would still hold a pointer to a destroyed camera, which main and
    // allCameras would follow.
    listing_.Remove(this);
}

// Every camera the runtime has taken in, active or not: whether one counts is decided when asked, so a
// component that looks for the main camera while its scene file is being woken finds it even if the
// camera's object comes later in the file (and has had no OnEnable yet).
void Camera::OnRegistered(Runtime& rt) {
    listing_.AddTo(this, rt);
}

Camera* Camera::main() {
    Camera* best = nullptr;
    for (Camera* c : ListedInCurrent<Camera>()) {
        if (!c->IsAlive() || !c->isActiveAndEnabled() || !c->CompareTag("MainCamera")) continue;
        // The lowest instance id wins among several tagged cameras, so the answer does not depend
        // on listing order.
        if (!best || c->GetInstanceID() < best->GetInstanceID()) best = c;
    }
    return best;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (Camera* c : ListedInCurrent<Camera>())
        if (c->IsAlive() && c->isActiveAndEnabled()) out.push_back(c);
    std::sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) {
        if (a->depth != b->depth) return a->depth < b->depth;
        // std::sort is not stable, so equal depths need the id to give a repeatable order.
        return a->GetInstanceID() < b->GetInstanceID();
    });
    return out;
}

float Camera::aspect() const {
    const glm::ivec2 s = pixelSize();
    return s.y > 0 ? static_cast<float>(s.x) / static_cast<float>(s.y) : 1.0f;
}

glm::ivec2 Camera::pixelSize() const {
    // At least one pixel each way keeps the divisions by width and height here from hitting zero.
    return {std::max(1, static_cast<int>(Screen::width)), std::max(1, static_cast<int>(Screen::height))};
}

glm::mat4 Camera::worldToCameraMatrix() const {
    const Transform* t = transform();
    // Built from position and rotation only, so the object's scale does not stretch the view.
    const glm::mat4 pose = glm::translate(glm::mat4(1.0f), t->position()) * glm::mat4_cast(t->rotation());
    return glm::inverse(pose);
}

glm::mat4 Camera::projectionMatrix() const {
    if (orthographic) {
        // orthographicSize is half the visible height: 5 at aspect 0.5 shows 10 units by 5.
        const float h = orthographicSize, w = orthographicSize * aspect();
        return glm::orthoLH_NO(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    const glm::ivec2 px = pixelSize();
    // Maps pixels to -1..1 across the screen: at width 1080, x 540 gives 0 and 1080 gives 1.
    const float nx = 2.0f * screen.x / static_cast<float>(px.x) - 1.0f;
    const float ny = 2.0f * screen.y / static_cast<float>(px.y) - 1.0f;
    glm::vec3 local;
    if (orthographic) {
        local = {nx * orthographicSize * aspect(), ny * orthographicSize, screen.z};
    } else {
        const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
        // screen.z is depth along the view axis, not distance to the point. With a 90 degree field
        // of view, aspect 0.5 and depth 10, the right edge lies at local x 5.
        local = {nx * screen.z * tanHalf * aspect(), ny * screen.z * tanHalf, screen.z};
    }
    const Transform* t = transform();
    return t->position() + t->rotation() * local;
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const Transform* t = transform();
    const glm::vec3 local = glm::inverse(t->rotation()) * (world - t->position());
    float nx, ny;
    if (orthographic) {
        nx = local.x / (orthographicSize * aspect());
        ny = local.y / orthographicSize;
    } else {
        const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
        nx = local.x / (local.z * tanHalf * aspect());
        ny = local.y / (local.z * tanHalf);
    }
    const glm::ivec2 px = pixelSize();
    // Keeps the depth in z, so the result can go back through ScreenToWorldPoint.
    return {(nx + 1.0f) * 0.5f * static_cast<float>(px.x), (ny + 1.0f) * 0.5f * static_cast<float>(px.y),
            local.z};
}

Ray Camera::ScreenPointToRay(const glm::vec3& screen) const {
    Ray r;
    r.origin = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
    if (orthographic) {
        r.direction = transform()->forward();
    } else {
        const glm::vec3 d = r.origin - transform()->position();
        const float len = glm::length(d);
        // A near plane at 0 puts the origin on the camera itself, leaving no direction to
        // normalise, so the ray falls back to forward.
        r.direction = len > 0.0f ? d / len : transform()->forward();
    }
    return r;
}

void Camera::Serialize(Archive& ar) {
    Behaviour::Serialize(ar);
    ar.Field("fieldOfView", fieldOfView);
    ar.Field("nearClipPlane", nearClipPlane);
    ar.Field("farClipPlane", farClipPlane);
    ar.Field("orthographic", orthographic);
    ar.Field("orthographicSize", orthographicSize);
    ar.Field("backgroundColor", backgroundColor);
    ar.Field("depth", depth);
}

} // namespace engine
