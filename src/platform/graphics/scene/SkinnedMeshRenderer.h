#pragma once
// SkinnedMeshRenderer: draws a Mesh with its blend shapes applied. Weights run from 0 (rest shape)
// to 100 (shape fully applied) and are clamped to that range; vertices move linearly with them.
// An index that names no blend shape is logged (with the object's name) and ignored.
#include <memory>
#include <vector>

#include "platform/graphics/scene/Mesh.h"
#include "platform/graphics/scene/Renderer.h"

namespace engine {

class SkinnedMeshRenderer : public Renderer {
public:
    glm::vec4 color{1.0f};

    const std::shared_ptr<const Mesh>& sharedMesh() const { return mesh_; }
    // Weights start at 0 for a new mesh.
    void SetSharedMesh(std::shared_ptr<const Mesh> mesh);

    void SetBlendShapeWeight(int index, float weight);
    float GetBlendShapeWeight(int index) const;

    // The blended vertices in local space.
    const std::vector<glm::vec3>& vertices() const;

    Bounds bounds() const override;
    void Draw(gfx::DrawList& list, const RenderView& view) const override;
    void Serialize(Archive& ar) override;

private:
    bool CheckIndex(int index, const char* what) const;
    std::shared_ptr<const Mesh> mesh_;
    std::vector<float> weights_;
    mutable std::vector<glm::vec3> blended_;
    mutable bool dirty_ = true;
};

} // namespace engine
