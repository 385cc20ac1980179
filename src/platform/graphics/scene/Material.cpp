/*
 * Holds a material's named properties and reads them from an asset. Serialize takes the plain
 * fields first, registers the shader's source if it is not a built-in, then fills the float and
 * texture maps that GetFloat and GetTexture search later.
 */
#include "platform/graphics/scene/Material.h"

#include <stdexcept>

#include "platform/core/ContentError.h"
#include "platform/core/Resources.h"
#include "platform/core/TextFile.h"
#include "platform/graphics/model/BlitShader.h"
#include "platform/graphics/scene/Texture.h"
#include "platform/serialize/Archive.h"

namespace engine {

float Material::GetFloat(const std::string& property, float fallback) const {
    auto it = floats_.find(property);
    return it == floats_.end() ? fallback : it->second;
}

void Material::SetTexture(const std::string& property, std::shared_ptr<const Texture> texture) {
    // This name stands for the mainTexture field and never enters the map, so the field and the
    // property cannot disagree.
    if (property == "_MainTex")
        mainTexture = texture;
    else
        textures_[property] = std::move(texture);
}

std::shared_ptr<const Texture> Material::GetTexture(const std::string& property) const {
    if (property == "_MainTex") return mainTexture;
    auto it = textures_.find(property);
    return it == textures_.end() ? nullptr : it->second;
}

bool Material::IsTransparent(bool rendererDefault) const {
    if (renderQueue < 0) return rendererDefault;
    // The limit is (2000 + 3000) / 2 = 2500: a queue of 2500 still counts as opaque, 2501 as
    // transparent. A negative queue has already left the choice to the renderer.
    return renderQueue > (OpaqueQueue + TransparentQueue) / 2;
}

void Material::Serialize(Archive& ar) {
    ar.Field("color", color);
    ar.Field("mainTexture", mainTexture);
    // Read as an int so that the range can be checked before the cast back to the enum.
    int blendNumber = static_cast<int>(blend);
    ar.Field("blend", blendNumber);
    if (blendNumber < 0 || blendNumber > static_cast<int>(gfx::BlendMode::Additive))
        ar.Fail("blend", "expected 0 (opaque), 1 (alpha), 2 (premultiplied) or 3 (additive)");
    blend = static_cast<gfx::BlendMode>(blendNumber);
    ar.Field("renderQueue", renderQueue);
    ar.Field("shader", shader);
    if (!shader.empty() && shader != "copy" && shader != "kawase") {
        // Not a built-in: the resource path of a fragment shader, content/<shader>.frag.
        const std::string file = shader + ".frag";
        // The path test comes first, so a name that fails it is never looked up on disk.
        if (!Resources::IsSafeRelativePath(file) || !Resources::FileExists(Resources::FullPath(file)))
            ar.Fail("shader", "unknown built-in shader '" + shader +
                                  "' (known: copy, kawase) and no shader file " + file);
        std::string text;
        try {
            text = ReadTextFile(Resources::FullPath(file));
        } catch (const ContentError& e) {
            ar.Fail("shader", e.what());
        }
        try {
            // Registering while the material loads lets a rejected source be reported against this
            // field, with the file's path.
            gfx::BlitShader::Register(shader, text);
        } catch (const std::invalid_argument& e) {
            ar.Fail("shader", Resources::FullPath(file) + ": " + e.what());
        }
    }
    ar.Field("globalTexture", globalTexture);

    ar.Consume("floats");
    if (ar.Has("floats")) {
        const ContentValue j = ar.node()["floats"];
        if (!j.IsObject()) ar.Fail("floats", "expected an object of property names and numbers");
        for (const auto& [key, value] : j.Members()) {
            if (!value.IsNumber()) ar.Fail("floats." + key, "expected a number");
            // Entries are merged into the map: a key in the file replaces the old value, and
            // others stay.
            floats_[key] = static_cast<float>(value.AsDouble());
        }
    }
    ar.Consume("textures");
    if (ar.Has("textures")) {
        const ContentValue j = ar.node()["textures"];
        if (!j.IsObject()) ar.Fail("textures", "expected an object of property names and resource paths");
        for (const auto& [key, value] : j.Members()) {
            std::shared_ptr<const Texture> t;
            ar.Read(value, t, "textures." + key);
            // Goes through SetTexture, so a "_MainTex" entry here replaces the mainTexture read
            // above.
            SetTexture(key, t);
        }
    }
}

} // namespace engine
