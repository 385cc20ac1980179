#pragma once
// An RGBA8 picture in memory, rows top-down as PNG stores them. Used for textures given to a
// device, for frames read back from it, and for PNG files.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/graphics/model/Color32.h"

namespace engine::gfx {

class Image {
public:
    Image() = default;
    Image(int width, int height, Color32 fill = Color32{0, 0, 0, 0});

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return width_ == 0 || height_ == 0; }

    // (0, 0) is the top-left pixel. Out-of-range coordinates throw std::out_of_range.
    Color32 At(int x, int y) const;
    void Set(int x, int y, Color32 c);

    std::vector<std::uint8_t>& Pixels() { return pixels_; }
    const std::vector<std::uint8_t>& Pixels() const { return pixels_; }

    void FlipRows();

    // Errors name the file: std::runtime_error("cannot read PNG '<path>': <reason>").
    static Image LoadPng(const std::string& path);
    void SavePng(const std::string& path) const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
};

} // namespace engine::gfx
