/*
 * Keeps one weight per blend shape and turns them into deformed vertices on the CPU. Changing the
 * mesh or a weight only sets a dirty flag; vertices() blends when next asked, and both bounds()
 * and Draw() go through it, so several changes between reads cost one blend. Drawing then puts the
 * cached local vertices into world space, as triangles or as a polyline.
 */
#include "platform/graphics/scene/SkinnedMeshRenderer.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/graphics/model/Shapes.h"
#include "platform/serialize/Archive.h"

namespace engine {

void SkinnedMeshRenderer::SetSharedMesh(std::shared_ptr<const Mesh> mesh) {
    mesh_ = std::move(mesh);
    // One weight per blend shape; a null mesh leaves none, so CheckIndex then rejects every index.
    weights_.assign(mesh_ ? mesh_->blendShapes.size() : 0, 0.0f);
    dirty_ = true;
}

bool SkinnedMeshRenderer::CheckIndex(int index, const char* what) const {
    if (index >= 0 && static_cast<size_t>(index) < weights_.size()) return true;
    Log::Write(std::string("SkinnedMeshRenderer on '") + gameObject()->name() + "': " + what +
               " blend shape " + std::to_string(index) + " of " + std::to_string(weights_.size()) +
               " ignored");
    return false;
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
    if (!CheckIndex(index, "SetBlendShapeWeight:")) return;
    if (!(weight == weight)) weight = 0.0f; // NaN would poison every vertex
    weight = std::clamp(weight, 0.0f, 100.0f);
    // Compared after clamping, so setting 150 on a weight already at 100 keeps the cached
    // vertices.
    if (weights_[static_cast<size_t>(index)] == weight) return;
    weights_[static_cast<size_t>(index)] = weight;
    dirty_ = true;
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
    if (!CheckIndex(index, "GetBlendShapeWeight:")) return 0.0f;
    return weights_[static_cast<size_t>(index)];
}

// Const callers may still refill the cache here. The returned reference is to that cache, so its
// contents change at the first call after a new weight or mesh.
const std::vector<glm::vec3>& SkinnedMeshRenderer::vertices() const {
    if (dirty_) {
        if (mesh_)
            mesh_->Blend(weights_, blended_);
        else
            blended_.clear();
        dirty_ = false;
    }
    return blended_;
}

Bounds SkinnedMeshRenderer::bounds() const {
    const auto& v = vertices();
    const glm::mat4& m = transform()->localToWorldMatrix();
    // Covers a null mesh too, since vertices() empties the cache for one; v[0] and mesh_ below
    // rely on this return.
    if (v.empty()) return Bounds(transform()->position(), glm::vec3(0.0f));
    // Starting at the first vertex keeps the world origin out of the box.
    Bounds b(glm::vec3(m * glm::vec4(v[0], 1.0f)), glm::vec3(0.0f));
    for (const glm::vec3& p : v)
        b.Encapsulate(glm::vec3(m * glm::vec4(p, 1.0f)));
    // The length of the first column is the scale along x: a width of 0.1 at scale 2 expands by
    // 0.2.
    if (mesh_->isPolyline()) b.Expand(mesh_->lineWidth * glm::length(glm::vec3(m[0])));
    return b;
}

void SkinnedMeshRenderer::Draw(gfx::DrawList& list, const RenderView& view) const {
    const auto& v = vertices();
    if (!mesh_ || v.empty()) return;
    const gfx::Color32 c = gfx::Color32::FromFloat(BindMaterial(list, view) * color);
    const glm::mat4& model = transform()->localToWorldMatrix();
    if (mesh_->isPolyline()) {
        gfx::Shapes::AddPolyline(list, model, v, mesh_->lineWidth, c);
        return;
    }
    auto g = list.Allocate(static_cast<std::uint32_t>(v.size()),
                           static_cast<std::uint32_t>(mesh_->triangles.size()));
    for (size_t i = 0; i < v.size(); ++i) {
        g.vertices[i].position = glm::vec3(model * glm::vec4(v[i], 1.0f));
        g.vertices[i].uv = mesh_->uv.empty() ? glm::vec2(0.0f) : mesh_->uv[i];
        g.vertices[i].color = c;
    }
    // Mesh indices count from 0, so they are shifted to where this allocation begins: index 2 with
    // base 100 becomes 102.
    for (size_t i = 0; i < mesh_->triangles.size(); ++i)
        g.indices[i] = g.baseVertex + static_cast<std::uint32_t>(mesh_->triangles[i]);
}

void SkinnedMeshRenderer::Serialize(Archive& ar) {
    Renderer::Serialize(ar);
    ar.Field("color", color);
    std::shared_ptr<const Mesh> mesh = mesh_;
    ar.Field("sharedMesh", mesh);
    // Must come before the weights, whose count is checked against this mesh. An unchanged mesh
    // skips the call, which would zero the weights.
    if (mesh != mesh_) SetSharedMesh(mesh);
    if (ar.Has("blendShapeWeights")) {
        std::vector<float> w;
        ar.Field("blendShapeWeights", w);
        if (w.size() > weights_.size())
            ar.Fail("blendShapeWeights", std::to_string(w.size()) + " weights for a mesh with " +
                                             std::to_string(weights_.size()) + " blend shapes");
        for (size_t i = 0; i < w.size(); ++i)
            weights_[i] = std::clamp(w[i], 0.0f, 100.0f);
        dirty_ = true;
    } else {
        ar.Consume("blendShapeWeights");
    }
}

} // namespace engine
