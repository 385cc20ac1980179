/*
 * Keeps a renderer listed while it is enabled and settles which material its draws use. Subclasses
 * call BindMaterial before adding geometry: it puts the texture and blend mode of the active
 * material on the draw list and hands back the tint, which the list does not receive, so the
 * caller has to work it into its vertex colours.
 */
#include "platform/graphics/scene/Renderer.h"

#include <algorithm>

#include "platform/graphics/scene/RenderPipeline.h"
#include "platform/serialize/Archive.h"

namespace engine {
Renderer::~Renderer() {
    // All() hands out raw pointers, so a renderer destroyed while still listed has to leave the
    // list here too.
    listing_.Remove(this);
}

const std::vector<Renderer*>& Renderer::All() {
    return ListedInCurrent<Renderer>();
}

void Renderer::OnEnable() {
    listing_.Add(this);
}

void Renderer::OnDisable() {
    listing_.Remove(this);
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    shared_ = std::move(m);
    // References obtained earlier from material() must not be used after this; the next call
    // copies the new shared material.
    instance_.reset();
}

Material& Renderer::material() {
    if (!instance_) {
        instance_ = shared_ ? shared_->Clone() : std::make_shared<Material>();
        instance_->name = (shared_ ? shared_->name : std::string("Default")) + " (Instance)";
    }
    return *instance_;
}

bool Renderer::IsTransparent() const {
    const Material* m = activeMaterial();
    return m ? m->IsTransparent(DefaultTransparent()) : DefaultTransparent();
}

glm::vec4 Renderer::BindMaterial(gfx::DrawList& list, const RenderView& view) const {
    const Material* m = activeMaterial();
    if (!m) {
        list.SetMaterial(gfx::TextureRef::White(), gfx::BlendMode::Alpha);
        return glm::vec4(1.0f);
    }
    gfx::TextureRef tex = view.pipeline ? view.pipeline->MaterialTexture(*m) : gfx::TextureRef::White();
    // Never sample what is being drawn into (a global pointing at the current target).
    if (tex.kind == gfx::TextureRef::Kind::Target && tex.id == list.CurrentTarget())
        tex = gfx::TextureRef::White();
    list.SetMaterial(tex, m->blend);
    return m->color;
}

void Renderer::Serialize(Archive& ar) {
    Behaviour::Serialize(ar);
    ar.Field("sortingOrder", sortingOrder);
    // Without this key the current material and any own copy stay; with it, SetSharedMaterial
    // drops the copy.
    if (ar.Has("sharedMaterial")) {
        // Material assets are shared on purpose: the cached asset is the one every renderer edits.
        std::shared_ptr<const Material> m;
        ar.Field("sharedMaterial", m);
        SetSharedMaterial(std::const_pointer_cast<Material>(m));
    } else {
        ar.Consume("sharedMaterial");
    }
}

} // namespace engine
