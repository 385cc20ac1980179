/*
 * Checks an image's settings on load and turns them into one textured quad or fill shape per draw.
 * Draw settles the colour first, then picks one texture source with its rectangle and uvs, and
 * last hands everything to the shape functions. The ToShapes helpers translate the fill settings
 * into the drawing library's own enums.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <filesystem>

#include "platform/core/ContentError.h"
#include "platform/core/Resources.h"
#include "platform/graphics/model/Shapes.h"
#include "platform/graphics/scene/Material.h"
#include "platform/graphics/scene/RenderPipeline.h"
#include "platform/graphics/scene/Shader.h"
#include "platform/serialize/Archive.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextureCache.h"
#include "platform/ui/UiDrawContext.h"

namespace engine {

namespace {

gfx::FillMethod ToShapes(Image::FillMethod m) {
    switch (m) {
    case Image::FillMethod::Horizontal:
        return gfx::FillMethod::Horizontal;
    case Image::FillMethod::Vertical:
        return gfx::FillMethod::Vertical;
    case Image::FillMethod::Radial360:
        break;
    }
    return gfx::FillMethod::Radial360;
}

gfx::FillOrigin ToShapes(Image::FillMethod m, int origin) {
    // Serialize checks the origin only when loading, and code can change the method or origin
    // later. Clamping keeps the table index below in range: origin 3 with Horizontal becomes 1,
    // the right side.
    origin = std::clamp(origin, 0, Image::OriginCount(m) - 1);
    switch (m) {
    case Image::FillMethod::Horizontal:
        return origin == 0 ? gfx::FillOrigin::Left : gfx::FillOrigin::Right;
    case Image::FillMethod::Vertical:
        return origin == 0 ? gfx::FillOrigin::Bottom : gfx::FillOrigin::Top;
    case Image::FillMethod::Radial360:
        break;
    }
    // The order must match the numbers stored in `fillOrigin`.
    constexpr gfx::FillOrigin radial[4] = {gfx::FillOrigin::Bottom, gfx::FillOrigin::Right,
                                           gfx::FillOrigin::Top, gfx::FillOrigin::Left};
    return radial[origin];
}

} // namespace

int Image::OriginCount(FillMethod method) {
    return method == FillMethod::Radial360 ? 4 : 2;
}

bool Image::SpriteExists(const std::string& path) {
    // An empty path means no picture, which is a valid setting.
    if (path.empty()) return true;
    if (!Resources::IsSafeRelativePath(path)) return false;
    std::error_code ec;
    // The error_code overload reports a file system error as false instead of throwing.
    return std::filesystem::is_regular_file(TextureCache::FileFor(path), ec);
}

void Image::SetSprite(const std::string& path) {
    // Checked before the assignment, so a refused path leaves the old picture in place.
    if (!SpriteExists(path))
        throw ContentError(*this, "Image on '" + GetName() + "': no sprite picture '" + path + ".png'");
    sprite = path;
}

void Image::Serialize(Archive& ar) {
    Graphic::Serialize(ar);
    ar.Field("sprite", sprite);
    if (!SpriteExists(sprite))
        ar.Fail("sprite", "no picture at resource path '" + sprite + "' (" + sprite + ".png)");
    ar.Field("imageType", type);
    if (type != Type::Simple && type != Type::Filled)
        ar.Fail("imageType", "expected 0 (simple) or 1 (filled)");
    ar.Field("fillMethod", fillMethod);
    if (fillMethod != FillMethod::Horizontal && fillMethod != FillMethod::Vertical &&
        fillMethod != FillMethod::Radial360)
        ar.Fail("fillMethod", "expected 0 (horizontal), 1 (vertical) or 2 (radial 360)");
    ar.Field("fillOrigin", fillOrigin);
    // The valid range depends on the method, so `fillMethod` has to be read first.
    if (fillOrigin < 0 || fillOrigin >= OriginCount(fillMethod))
        ar.Fail("fillOrigin",
                "expected 0.." + std::to_string(OriginCount(fillMethod) - 1) + " for this fill method");
    ar.Field("fillAmount", fillAmount);
    ar.Field("fillClockwise", fillClockwise);
    ar.Field("preserveAspect", preserveAspect);
    ar.Field("material", material);
}

void Image::Draw(UiDrawContext& ctx, const UiLayout::Element& e) const {
    glm::vec4 c = FinalColor(e.alpha);
    if (material) c *= material->color;
    // Written as a negated test so that a NaN alpha is skipped as well as zero and below.
    if (!(c.a > 0.0f)) return;
    gfx::TextureRef tex = gfx::TextureRef::White();
    gfx::Rect r = e.rect;
    gfx::Rect uv = gfx::kFullUv;
    const gfx::BlendMode blend = material ? material->blend : gfx::BlendMode::Alpha;
    if (material && !material->globalTexture.empty()) {
        const std::optional<gfx::TextureRef> global =
            ctx.pipeline ? ctx.pipeline->GetGlobalTexture(material->globalTexture) : std::nullopt;
        if (!global) return;
        tex = *global;
        // The texture stands for the whole screen: sample it where the image lies.
        const glm::vec3 lo = e.toScreen * glm::vec3(r.x, r.y, 1.0f);
        const glm::vec3 hi = e.toScreen * glm::vec3(r.x + r.width, r.y + r.height, 1.0f);
        // At least one pixel each way, so the division below never meets a zero screen size.
        const glm::vec2 screen = glm::max(ctx.screenSize, glm::vec2(1.0f));
        // On a 1080 x 1920 screen, an image from (270, 480) to (810, 1440) samples from (0.25,
        // 0.25) with size (0.5, 0.5).
        uv = gfx::Rect{lo.x / screen.x, lo.y / screen.y, (hi.x - lo.x) / screen.x, (hi.y - lo.y) / screen.y};
    } else if (!sprite.empty()) {
        const TextureCache::Entry& t = ctx.textures.Get(sprite);
        // A picture that did not load leaves the white texture, so the plain coloured rectangle is
        // drawn; the material's main texture is not tried.
        if (t.loaded) {
            tex = gfx::TextureRef::Texture(t.id);
            if (preserveAspect && t.width > 0 && t.height > 0 && r.width > 0.0f && r.height > 0.0f) {
                const float aspect = static_cast<float>(t.width) / static_cast<float>(t.height);
                const glm::vec2 pivot = rectTransform() ? rectTransform()->pivot : glm::vec2(0.5f);
                // Takes the largest size of the right proportions that fits. A square picture in a
                // 200 x 100 rectangle becomes 100 x 100, and a centre pivot shifts it right by 50.
                const float w = std::min(r.width, r.height * aspect);
                const float h = w / aspect;
                r.x += (r.width - w) * pivot.x;
                r.y += (r.height - h) * pivot.y;
                r.width = w;
                r.height = h;
            }
        }
    } else if (material && material->mainTexture && ctx.pipeline) {
        tex = ctx.pipeline->TextureFor(material->mainTexture);
    }
    ctx.list.SetMaterial(tex, blend);
    const glm::mat4 model = UiLayout::ToMatrix4(e.toScreen);
    const gfx::Color32 col = gfx::Color32::FromFloat(c);
    if (type == Type::Filled)
        gfx::Shapes::AddFilledImage(ctx.list, model, r, uv, col, ToShapes(fillMethod),
                                    ToShapes(fillMethod, fillOrigin), fillAmount, fillClockwise);
    else
        gfx::Shapes::AddSprite(ctx.list, model, r, uv, col);
}

} // namespace engine
