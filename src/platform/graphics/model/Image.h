#pragma once
// An RGBA8 picture in memory, rows top-down as PNG stores them. Used for textures given to a
// device, for frames read back from it, and for PNG files.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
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

    // The most a picture may have on a side: what phones running GLES 3.0 take as a texture (the standard
    // promises 2048; the devices we run on take 4096 or more). Eight times level one's widest picture.
    static constexpr int kMaxPictureSide = 4096;
    // PNG files are read whole; none of a picture this size needs more.
    static constexpr std::size_t kMaxPngBytes = std::size_t{64} << 20;

    // Reads a PNG file. It is checked before its pixels are decoded (PngCheck.h): a damaged, mislabelled or
    // larger picture than `maxSide` on a side - pass the device's texture limit - is a ContentError naming
    // the file and saying why.
    static Image LoadPng(const std::string& path, int maxSide = kMaxPictureSide);
    // The same for a PNG's bytes; `name` names it in errors.
    static Image DecodePng(std::string_view bytes, const std::string& name, int maxSide = kMaxPictureSide);
    void SavePng(const std::string& path) const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
};

} // namespace engine::gfx
