#pragma once
// Material: how a renderer or a copy looks: a tint colour, a main texture, a blend mode, named float
// and texture properties, and for copies the shader they run: built in ("copy" or "kawase") or a
// fragment shader file in content, named by its resource path ("Shaders/KawaseBlur" for
// content/Shaders/KawaseBlur.frag; see BlitShader.h for what it is given).
//
// A material asset (content/<path>.json) is shared by every renderer that names it: changing it
// changes them all. Renderer::material() gives one renderer its own copy instead.
//
//   {"color": [1, 1, 1, 1], "mainTexture": "Textures/Chalk", "blend": 1, "renderQueue": 3000,
//    "shader": "kawase", "floats": {"_offset": 1.5}, "textures": {"_Detail": "Textures/Paper"},
//    "globalTexture": "_blurTexture"}
#include <map>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/graphics/model/BlendMode.h"

namespace engine {

class Archive;
class Texture;

class Material {
public:
    // Render queues as content writes them: below TransparentQueue draws in the opaque stage.
    static constexpr int OpaqueQueue = 2000;
    static constexpr int TransparentQueue = 3000;

    std::string name;
    glm::vec4 color{1.0f};
    std::shared_ptr<const Texture> mainTexture;
    gfx::BlendMode blend = gfx::BlendMode::Alpha;
    int renderQueue = -1; // -1: the renderer's own choice
    std::string shader;   // for copies: "copy" (also when empty), "kawase", or content/<shader>.frag
    // When the pipeline has a global texture of this name this frame, draws sample it instead of
    // mainTexture (a panel behind a blur, for instance).
    std::string globalTexture;

    void SetFloat(const std::string& property, float value) { floats_[property] = value; }
    float GetFloat(const std::string& property, float fallback = 0.0f) const;
    bool HasFloat(const std::string& property) const { return floats_.count(property) != 0; }
    void SetTexture(const std::string& property, std::shared_ptr<const Texture> texture);
    std::shared_ptr<const Texture> GetTexture(const std::string& property) const;
    const std::map<std::string, float>& floats() const { return floats_; }

    // Whether draws with this material wait for the transparent stage.
    bool IsTransparent(bool rendererDefault) const;
    std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }

    void Serialize(Archive& ar);

private:
    std::map<std::string, float> floats_;
    std::map<std::string, std::shared_ptr<const Texture>> textures_;
};

} // namespace engine
