#include "platform/graphics/model/Image.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "platform/core/ContentError.h"
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

namespace engine::gfx {

Image::Image(int width, int height, Color32 fill) {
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
    for (int y = 0; y < height_ / 2; ++y) {
        std::uint8_t* a = &pixels_[y * row];
        std::uint8_t* b = &pixels_[(height_ - 1 - y) * row];
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
}

Image Image::LoadPng(const std::string& path) {
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!data) {
        const char* why = stbi_failure_reason();
        throw ContentError(path, std::string("cannot read the PNG: ") + (why ? why : "unknown error"));
    }
    Image img;
    img.width_ = w;
    img.height_ = h;
    img.pixels_.assign(data, data + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(data);
    return img;
}

void Image::SavePng(const std::string& path) const {
    if (Empty()) throw std::runtime_error("cannot write PNG '" + path + "': the image is empty");
    if (!stbi_write_png(path.c_str(), width_, height_, 4, pixels_.data(), width_ * 4)) {
        throw std::runtime_error("cannot write PNG '" + path + "'");
    }
}

} // namespace engine::gfx
