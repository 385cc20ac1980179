#pragma once
// Renderer: the base of everything the render pipeline draws in the world. A renderer has a sorting
// order, a shared material (an asset, possibly shared by many renderers) and, once material() was
// asked for, its own copy of it. Draws of opaque renderers go by sorting order; transparent ones
// (by their material's render queue, or the renderer kind's default) by sorting order and then back
// to front.
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Listing.h"
#include "platform/graphics/model/DrawList.h"
#include "platform/graphics/scene/Bounds.h"
#include "platform/graphics/scene/Material.h"
#include "platform/graphics/scene/RenderView.h"

namespace engine {

class Renderer : public Behaviour {
public:
    ~Renderer() override;

    int sortingOrder = 0;

    // The shared material; may be none (drawn with a white, untextured default).
    const std::shared_ptr<Material>& sharedMaterial() const { return shared_; }
    // Replaces the shared material and drops this renderer's own copy.
    void SetSharedMaterial(std::shared_ptr<Material> m);
    // This renderer's own material: a copy of the shared one made on first access (a fresh default
    // material when there is none); later changes to it touch no other renderer.
    Material& material();
    bool hasMaterialInstance() const { return instance_ != nullptr; }
    // What draws use: the own copy if there is one, else the shared material, else none.
    const Material* activeMaterial() const { return instance_ ? instance_.get() : shared_.get(); }

    bool IsTransparent() const;

    // World-space box around what the renderer draws.
    virtual Bounds bounds() const = 0;
    // Appends this renderer's geometry; the list's view-projection is the camera's.
    virtual void Draw(gfx::DrawList& list, const RenderView& view) const = 0;

    void Serialize(Archive& ar) override;

    // Enabled renderers on active objects of the current runtime, in enabling order.
    static const std::vector<Renderer*>& All();

protected:
    void OnEnable() override;
    void OnDisable() override;
    virtual bool DefaultTransparent() const { return false; }
    // Sets the list's texture and blend from the active material; returns its tint colour.
    glm::vec4 BindMaterial(gfx::DrawList& list, const RenderView& view) const;

private:
    std::shared_ptr<Material> shared_;
    std::shared_ptr<Material> instance_;
    Listing<Renderer> listing_;
};

} // namespace engine
