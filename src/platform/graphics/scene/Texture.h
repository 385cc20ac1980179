#pragma once
// Texture: a picture asset, read from content/<path>.png (any format stb_image reads) and kept in
// memory; the render pipeline gives it to the device the first time something draws it, and takes
// it back when the texture is gone or the pipeline ends. Loaded through Resources::Load<Texture>.
#include <memory>
#include <string>

#include "platform/graphics/model/Device.h"
#include "platform/graphics/model/Image.h"

namespace engine {

class Texture {
public:
    std::string name; // resource path, or what code called it
    gfx::Image image;
    gfx::TextureFilter filter = gfx::TextureFilter::Linear;

    int width() const { return image.Width(); }
    int height() const { return image.Height(); }

    static std::shared_ptr<const Texture> FromImage(std::string name, gfx::Image image,
                                                    gfx::TextureFilter filter = gfx::TextureFilter::Linear);
    // content/<resourcePath>.png; none if there is no such file, ContentError naming the file if it
    // cannot be read as a picture.
    static std::shared_ptr<const Texture> LoadFile(const std::string& resourcePath);
    // Makes Resources::Load<Texture> and texture fields of scene files read PNG files; idempotent.
    static void RegisterLoader();
};

} // namespace engine
