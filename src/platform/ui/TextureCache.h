#pragma once
// TextureCache: sprite pictures by resource path (content/<path>.png, read with stb_image), created on a
// gfx::Device the first time they are drawn and kept until Clear() or the cache goes. The device must
// outlive the cache. A picture that cannot be read is logged once, naming the file, and draws as a plain
// rectangle in the image's colour rather than stopping the frame.
#include <map>
#include <string>

#include "platform/graphics/model/TextureRef.h"

namespace engine {

namespace gfx {
class Device;
}

class TextureCache {
public:
    struct Entry {
        gfx::TextureId id = 0; // 0: the white texture (nothing could be loaded)
        int width = 0;
        int height = 0;
        bool loaded = false;
    };

    explicit TextureCache(gfx::Device& device);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    const Entry& Get(const std::string& resourcePath);
    // Unloads every texture from the device.
    void Clear();
    size_t size() const { return entries_.size(); }

    // The file a sprite path stands for.
    static std::string FileFor(const std::string& resourcePath);

private:
    gfx::Device& device_;
    std::map<std::string, Entry, std::less<>> entries_;
};

} // namespace engine
