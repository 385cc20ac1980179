#include "platform/graphics/scene/Texture.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "platform/core/ContentError.h"
#include "platform/core/Resources.h"
#include "platform/core/Runtime.h"
#include "platform/graphics/model/Device.h"
#include "platform/graphics/scene/RenderPipeline.h"

namespace engine {

std::shared_ptr<const Texture> Texture::FromImage(std::string name, gfx::Image image,
                                                  gfx::TextureFilter filter) {
    auto t = std::make_shared<Texture>();
    t->name = std::move(name);
    t->image = std::move(image);
    t->filter = filter;
    return t;
}

std::shared_ptr<const Texture> Texture::LoadFile(const std::string& resourcePath) {
    const std::string full = Resources::FullPath(resourcePath + ".png");
    std::error_code ec;
    if (!std::filesystem::is_regular_file(full, ec)) return nullptr;
    // A picture that cannot be read is a ContentError; one the device could not take is refused before
    // it is decoded (without a device, headless, the bound every device takes).
    int maxSide = gfx::Image::kMaxPictureSide;
    if (const RenderPipeline* pipeline = Runtime::FindInCurrent<RenderPipeline>())
        maxSide = std::min(maxSide, pipeline->device().MaxTextureSize());
    return FromImage(resourcePath, gfx::Image::LoadPng(full, maxSide));
}

void Texture::RegisterLoader() {
    Resources::RegisterLoader(typeid(Texture), [](const std::string& path) -> std::shared_ptr<const void> {
        return LoadFile(path);
    });
}

} // namespace engine
