#pragma once
// ColorTarget: a component whose colour animation clips and tweens may set (images, shape renderers).
#include <glm/glm.hpp>

namespace engine {
class ColorTarget {
public:
    virtual ~ColorTarget() = default;
    virtual glm::vec4 GetAnimatedColor() const = 0;
    virtual void SetAnimatedColor(const glm::vec4& rgba) = 0;
};
} // namespace engine
