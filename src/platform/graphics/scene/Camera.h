#pragma once
// Camera: a view of the world for the render pipeline and for turning screen points into world
// points and rays. The camera looks along its object's +z with +y up; its object's scale is ignored.
// Screen points are pixels of the whole screen (Screen::width x Screen::height) with the origin at
// the bottom-left; their z is the depth along the view direction, in world units.
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Listing.h"
#include "platform/physics/Ray.h"

namespace engine {

class Camera : public Behaviour {
public:
    Camera();
    ~Camera() override;

    float fieldOfView = 60.0f; // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f; // half the view's height in world units
    glm::vec4 backgroundColor{0.0f, 0.0f, 0.0f, 1.0f};
    float depth = 0.0f; // order among cameras: lower first

    // Width over height of the screen.
    float aspect() const;
    glm::ivec2 pixelSize() const;

    glm::mat4 worldToCameraMatrix() const; // view: camera space has +z forward
    glm::mat4 projectionMatrix() const;    // to clip space (x right, y up, depth -1..1)
    glm::mat4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

    // Screen point (pixels, z = depth along the view) to world and back. A world point on the
    // camera's own plane (depth 0) has no screen position in perspective; x and y are then not finite.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    // From the near plane through the screen point (the z of `screen` is not used); unit direction.
    Ray ScreenPointToRay(const glm::vec3& screen) const;
    Ray ScreenPointToRay(const glm::vec2& screen) const { return ScreenPointToRay(glm::vec3(screen, 0.0f)); }

    void Serialize(Archive& ar) override;

    // The current runtime's earliest created enabled camera on an active object tagged "MainCamera"; none
    // if there is none.
    // A camera counts from the moment it exists, so the answer does not depend on the order of objects
    // in a scene file (a component woken before the camera's object still finds it).
    static Camera* main();
    // Enabled cameras on active objects by depth (then creation order).
    static std::vector<Camera*> allCameras();

protected:
    void OnRegistered(Runtime& rt) override;

private:
    Listing<Camera> listing_;
};

} // namespace engine
