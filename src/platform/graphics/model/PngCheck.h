#pragma once
// [SECTION] PngCheck: what a PNG file must be before its pixels are decoded.
//
// The decoder trusts more than a game may: it skips checksums, takes any picture size it can allocate,
// reads GIF and JPEG files whatever their name, and shows a palette index past the palette as black. So a
// picture is checked first, from its bytes alone, in one pass and without decoding the pixels (only a
// paletted picture's indices are unpacked, to test them): the signature, every chunk's length and CRC,
// the header's size, depth and colour type, the order of the chunks, the palette, and the size against
// the most a picture may have on a side. Each refusal says what is wrong in words an artist can act on.
#include <cstdint>
#include <string>
#include <string_view>

namespace engine::gfx {

struct PngInfo {
    int width = 0;
    int height = 0;
    int bitDepth = 0;
    int colorType = 0;
    bool interlaced = false;
};

// Checks `bytes` as a PNG; returns an empty text and fills `info` when it is one that may be decoded,
// else why not. A picture wider or taller than `maxSide` is refused before anything is inflated.
std::string CheckPng(std::string_view bytes, int maxSide, PngInfo& info);

// The CRC-32 of PNG chunks (and zlib and gzip): polynomial 0xEDB88320, reflected.
std::uint32_t Crc32(std::string_view bytes, std::uint32_t crc = 0);

} // namespace engine::gfx
