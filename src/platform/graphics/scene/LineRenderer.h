#pragma once
// LineRenderer: a strip through a list of points, in world space (useWorldSpace, the default) or in
// the object's local space. The width runs from startWidth at the first point to endWidth at the
// last, the colour from startColor to endColor. With View alignment the strip is turned to face the
// camera; with TransformZ it lies in the object's local XY plane. Bounds cover every point and half
// the widest width around it.
#include <cstddef>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "platform/graphics/scene/Renderer.h"

namespace engine {

class LineRenderer : public Renderer {
public:
    enum class Alignment { View = 0, TransformZ = 1 };
    // The most positions a file may give a line (it is drawn as a strip again every frame; level one's
    // longest has 40). Lines drawn in code, like gesture strokes, set their own.
    static constexpr std::size_t kMaxFilePositions = 16384;

    float startWidth = 0.1f;
    float endWidth = 0.1f;
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1.0f};
    bool useWorldSpace = true;
    bool loop = false;
    Alignment alignment = Alignment::View;

    int positionCount() const { return static_cast<int>(positions_.size()); }
    // Growing adds points at the origin; shrinking drops the last ones. Negative counts as 0.
    void SetPositionCount(int count);
    // Room for that many positions, so a line that grows point by point does not reallocate (nor
    // does the world-space copy that bounds and drawing make).
    void ReservePositions(int count);
    // An index outside 0..positionCount-1 is logged with the object's name and ignored.
    void SetPosition(int index, const glm::vec3& position);
    glm::vec3 GetPosition(int index) const;
    void SetPositions(std::span<const glm::vec3> positions);
    const std::vector<glm::vec3>& positions() const { return positions_; }

    // The points in world space.
    void WorldPositions(std::vector<glm::vec3>& out) const;

    Bounds bounds() const override;
    void Draw(gfx::DrawList& list, const RenderView& view) const override;
    void Serialize(Archive& ar) override;

protected:
    bool DefaultTransparent() const override { return true; }

private:
    std::vector<glm::vec3> positions_;
    mutable std::vector<glm::vec3> scratch_;
    mutable std::vector<glm::vec3> segment_;
};

} // namespace engine
