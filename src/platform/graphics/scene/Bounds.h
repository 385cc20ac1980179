#pragma once
// Bounds: an axis-aligned box in world space, as renderers and colliders report it (centre and
// half-size). An empty box around one point has zero extents; Encapsulate grows it.
#include <glm/glm.hpp>

namespace engine {

class Bounds {
public:
    Bounds() = default;
    Bounds(const glm::vec3& center, const glm::vec3& size) : center_(center), extents_(size * 0.5f) {}
    static Bounds FromMinMax(const glm::vec3& min, const glm::vec3& max);

    const glm::vec3& center() const { return center_; }
    const glm::vec3& extents() const { return extents_; }
    glm::vec3 size() const { return extents_ * 2.0f; }
    glm::vec3 min() const { return center_ - extents_; }
    glm::vec3 max() const { return center_ + extents_; }

    void SetMinMax(const glm::vec3& min, const glm::vec3& max);
    void Encapsulate(const glm::vec3& point);
    void Encapsulate(const Bounds& other);
    // Grows every side by `amount` (half of it on each side, as size grows by `amount`).
    void Expand(float amount);
    bool Contains(const glm::vec3& point) const;
    bool Intersects(const Bounds& other) const;

private:
    glm::vec3 center_{0.0f};
    glm::vec3 extents_{0.0f};
};

} // namespace engine
