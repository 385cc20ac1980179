#pragma once
// Image: a coloured rectangle, optionally showing a sprite (a PNG picture by resource path, "" for none),
// drawn whole (Simple) or partly (Filled) as a progress bar or a radial timer shows it.
//
// Fill: `fillAmount` 0..1 of the rectangle is shown, the picture revealed rather than squeezed.
// `fillOrigin` by method: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top; Radial360 0 bottom,
// 1 right, 2 top, 3 left (the sweep starts at that side's midpoint, clockwise unless `fillClockwise` is off).
// `preserveAspect` fits the picture inside the rectangle at its own proportions, placed by the pivot.
// Raycasts hit the whole rectangle whatever the fill.
// In scene files `type` is written "imageType": "type" already names the component's own type there.
//
// `material` (resource path of a material asset, null for none) tints the image with its colour and
// blends with its blend mode. A material with a `globalTexture` shows that texture of the frame where
// the image lies on screen (screen-space uvs: a published blur of the camera image lines up with what
// is behind the image); in a frame where nothing published it, the image is not drawn at all, so the
// scene shows through unblurred rather than hidden behind a blank sheet. Otherwise the sprite, else
// the material's main texture, is shown.
#include <memory>
#include <string>

#include "platform/ui/Graphic.h"

namespace engine {

class Material;

class Image : public Graphic {
public:
    enum class Type { Simple = 0, Filled = 1 };
    enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 2 };

    std::string sprite; // resource path of the picture, "" for none
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    float fillAmount = 1.0f;
    bool fillClockwise = true;
    bool preserveAspect = false;
    std::shared_ptr<const Material> material;

    void Serialize(Archive& ar) override;
    void Draw(UiDrawContext& ctx, const UiLayout::Element& e) const override;

    // Swaps the picture; "" shows none. A path without a picture file is refused (ContentError).
    void SetSprite(const std::string& resourcePath);
    static bool SpriteExists(const std::string& resourcePath);
    // Number of origins the method has (2, 2 or 4).
    static int OriginCount(FillMethod method);
};

} // namespace engine
