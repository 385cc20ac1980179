/*
 * Keeps a picture as one block of RGBA bytes, four per pixel and row after row, and moves it to
 * and from PNG files. LoadPng reads the file and passes it to DecodePng, where CheckPng must
 * accept the bytes before stb_image sees them. At, Set and FlipRows all rely on pixels_ holding
 * exactly width * height * 4 bytes.
 */
#include "platform/graphics/model/Image.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "platform/core/ContentError.h"
#include "platform/core/WholeFile.h"
#include "platform/graphics/model/PngCheck.h"
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

namespace engine::gfx {

Image::Image(int width, int height, Color32 fill) {
    // Tested before the casts below, which would turn a negative side into a huge size.
    if (width < 0 || height < 0) throw UsageError("image size cannot be negative");
    width_ = width;
    height_ = height;
    pixels_.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (std::size_t i = 0; i < pixels_.size(); i += 4) {
        pixels_[i] = fill.r;
        pixels_[i + 1] = fill.g;
        pixels_[i + 2] = fill.b;
        pixels_[i + 3] = fill.a;
    }
}

Color32 Image::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        throw UsageError("pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") outside " +
                         std::to_string(width_) + "x" + std::to_string(height_) + " image");
    }
    // Pixel (3, 2) of a 10 wide image starts at byte (2 * 10 + 3) * 4 = 92.
    const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    return Color32{p[0], p[1], p[2], p[3]};
}

void Image::Set(int x, int y, Color32 c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        throw UsageError("pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") outside " +
                         std::to_string(width_) + "x" + std::to_string(height_) + " image");
    }
    std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

void Image::FlipRows() {
    const std::size_t row = static_cast<std::size_t>(width_) * 4;
    std::vector<std::uint8_t> tmp(row);
    // Half the height is enough, as each turn swaps two rows; with 5 rows the middle one stays
    // where it is.
    for (int y = 0; y < height_ / 2; ++y) {
        std::uint8_t* a = &pixels_[y * row];
        std::uint8_t* b = &pixels_[(height_ - 1 - y) * row];
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
}

Image Image::LoadPng(const std::string& path, int maxSide) {
    return DecodePng(ReadWholeFile(path, kMaxPngBytes), path, maxSide);
}

Image Image::DecodePng(std::string_view bytes, const std::string& name, int maxSide) {
    PngInfo info;
    // Applies maxSide before the decoder runs, so a refused picture is never decoded.
    if (std::string why = CheckPng(bytes, maxSide, info); !why.empty()) throw ContentError(name, why);
    int w = 0, h = 0, n = 0;
    // The final 4 asks for RGBA whatever the file holds; n receives the file's own channel count.
    unsigned char* data = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                                static_cast<int>(bytes.size()), &w, &h, &n, 4);
    if (!data) {
        // The decoder's own reasons are terse and, in some builds, empty.
        std::string why = stbi_failure_reason() ? stbi_failure_reason() : "";
        // A reason with anything but printable ASCII is dropped rather than put in the message.
        if (!std::all_of(why.begin(), why.end(), [](char c) { return c >= 0x20 && c < 0x7F; })) why.clear();
        throw ContentError(name,
                           "its picture data cannot be decoded" + (why.empty() ? "" : " (" + why + ")"));
    }
    Image img;
    img.width_ = w;
    img.height_ = h;
    // Copied because the decoder's buffer must go back through stbi_image_free.
    img.pixels_.assign(data, data + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(data);
    return img;
}

void Image::SavePng(const std::string& path) const {
    if (Empty()) throw std::runtime_error("cannot write PNG '" + path + "': the image is empty");
    // The last argument is the distance between rows in bytes; rows are stored without padding.
    if (!stbi_write_png(path.c_str(), width_, height_, 4, pixels_.data(), width_ * 4)) {
        throw std::runtime_error("cannot write PNG '" + path + "'");
    }
}

} // namespace engine::gfx
