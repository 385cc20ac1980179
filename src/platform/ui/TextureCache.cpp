/*
 * Loads each sprite picture once and answers later requests for the same path from a map. Get
 * hands out references into that map, which stay valid while other pictures are added but not past
 * Clear.
 */
#include "platform/ui/TextureCache.h"

#include <algorithm>
#include <exception>

#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/graphics/model/Device.h"
#include "platform/graphics/model/Image.h"

namespace engine {

TextureCache::TextureCache(gfx::Device& device) : device_(device) {}

TextureCache::~TextureCache() {
    Clear();
}

std::string TextureCache::FileFor(const std::string& resourcePath) {
    return Resources::FullPath(resourcePath + ".png");
}

const TextureCache::Entry& TextureCache::Get(const std::string& path) {
    if (auto it = entries_.find(path); it != entries_.end()) return it->second;
    Entry e;
    try {
        const gfx::Image img = gfx::Image::LoadPng(
            FileFor(path), std::min(gfx::Image::kMaxPictureSide, device_.MaxTextureSize()));
        e.id = device_.LoadTexture(img);
        e.width = img.Width();
        e.height = img.Height();
        e.loaded = true;
    } catch (const std::exception& ex) {
        Log::Write("UI: sprite '" + path + "' is drawn without its picture: " + ex.what());
    }
    // A failed load is stored as well, with id 0 and loaded false, so the file is not tried or
    // logged again until Clear.
    return entries_.emplace(path, e).first->second;
}

void TextureCache::Clear() {
    // Failed entries hold id 0, the device's white texture, which is not theirs to unload.
    for (auto& [path, e] : entries_)
        if (e.loaded && device_.HasTexture(e.id)) device_.UnloadTexture(e.id);
    entries_.clear();
}

} // namespace engine
