#pragma once
// What a backend offers the scene side: textures by handle and execution of a draw list.
// Handles are owned by the device: LoadTexture / UnloadTexture are a pair, 0 is the white
// texture that always exists, and a handle is never reused while the device lives, so a stale
// handle is caught rather than drawing somebody else's picture.
#include <glm/vec2.hpp>

#include "platform/graphics/model/DrawList.h"
#include "platform/graphics/model/Image.h"

namespace engine::gfx {

enum class TextureFilter { Linear, Nearest };

class Device {
public:
    virtual ~Device() = default;

    // Pixels are RGBA8, rows top-down; uv (0, 0) samples the bottom-left of the picture.
    virtual TextureId LoadTexture(const Image& image, TextureFilter filter = TextureFilter::Linear) = 0;
    // Unknown or already-unloaded ids throw std::invalid_argument; unloading 0 does nothing.
    virtual void UnloadTexture(TextureId id) = 0;
    virtual bool HasTexture(TextureId id) const = 0;

    // Runs one frame. Every texture the list samples must be loaded (std::invalid_argument
    // otherwise, before anything is drawn).
    virtual void Execute(const DrawList& list) = 0;

    virtual glm::ivec2 ScreenSize() const = 0;

    // The widest and tallest texture the device takes. Pictures are checked against it (and against
    // Image::kMaxPictureSide) before they are decoded.
    virtual int MaxTextureSize() const = 0;
};

} // namespace engine::gfx
