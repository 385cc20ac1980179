/*
 * Decides from a PNG's bytes alone whether its pixels may be decoded, and answers with an empty
 * text or the reason for refusal. CheckPng tests the signature, then walks the chunks once from
 * front to back, testing a chunk's length before its CRC and its CRC before its contents, while a
 * few flags remember what has gone by. The header must come first, because the palette and
 * picture-data rules use the colour type and depth it leaves in PngInfo. A paletted picture's data
 * chunks are joined, and after the walk CheckIndices inflates and unfilters them to test the
 * indices.
 */
#include "platform/graphics/model/PngCheck.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

#include <stb/stb_image.h>

namespace engine::gfx {

namespace {

// PNG stores its integers big-endian: 00 00 01 00 reads as 256. The caller must have made sure
// that four bytes are there. Widening before the shift keeps a high byte out of int's sign bit.
std::uint32_t Be32(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// Entry n is what the byte n leaves after eight shifts, low bit first. For n = 128 seven shifts
// bring it to 1, and the eighth leaves 0xEDB88320.
std::array<std::uint32_t, 256> MakeCrcTable() {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[n] = c;
    }
    return t;
}

bool IsLetter(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The bit depths PNG allows for each colour type, as a mask of depths (bit n: depth n).
bool DepthFits(int colorType, int depth) {
    switch (colorType) {
    case 0:
        return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    // A palette has at most 256 entries, so an index never needs 16 bits.
    case 3:
        return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case 2:
    case 4:
    case 6:
        return depth == 8 || depth == 16;
    default:
        return false;
    }
}

// Called once the signature has failed to match, to name what the file is instead. The texts are
// phrased to follow the file's name.
std::string What(std::string_view bytes) {
    if (bytes.empty()) return "is empty, not a PNG picture";
    if (bytes.substr(0, 6) == "GIF87a" || bytes.substr(0, 6) == "GIF89a")
        return "is a GIF picture, not a PNG";
    // The size is tested first because the bytes are indexed directly; substr, used for the other
    // formats, shortens itself on a short input.
    if (bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xD8 && static_cast<unsigned char>(bytes[2]) == 0xFF)
        return "is a JPEG picture, not a PNG";
    if (bytes.substr(0, 2) == "BM") return "is a BMP picture, not a PNG";
    return "is not a PNG picture (it does not begin with the PNG signature)";
}

// Unfilters a paletted picture's rows and tests every index against the palette.
std::string CheckIndices(const PngInfo& png, std::string_view idat, int paletteEntries) {
    // One pass over the picture: its first pixel, and the steps to the next column and row it
    // holds.
    struct Pass {
        int x0, y0, dx, dy;
    };
    static constexpr Pass kWhole[] = {{0, 0, 1, 1}};
    static constexpr Pass kAdam7[] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                      {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    const Pass* passes = png.interlaced ? kAdam7 : kWhole;
    const int passCount = png.interlaced ? 7 : 1;
    const int bits = png.bitDepth;
    std::size_t expected = 0;
    // A pass holds (side - start) / step pixels, rounded up. In a picture 1 wide, the pass
    // starting at x 4 with step 8 gets (1 - 4 + 7) / 8 = 0. Each start is below its step, so no
    // sum goes negative before the cast.
    for (int p = 0; p < passCount; ++p) {
        const std::size_t w =
            static_cast<std::size_t>((png.width - passes[p].x0 + passes[p].dx - 1) / passes[p].dx);
        const std::size_t h =
            static_cast<std::size_t>((png.height - passes[p].y0 + passes[p].dy - 1) / passes[p].dy);
        // A row is one filter byte plus its pixels packed into whole bytes: 10 pixels of 2 bits
        // take 3 + 1 bytes. A pass without pixels stores nothing, not even filter bytes.
        if (w && h) expected += h * (1 + (w * bits + 7) / 8);
    }
    // The spare byte lets data that is one byte too long show up as a wrong count below; anything
    // longer overruns the buffer and fails to inflate.
    std::vector<unsigned char> raw(expected + 1);
    const int got = stbi_zlib_decode_buffer(reinterpret_cast<char*>(raw.data()), static_cast<int>(raw.size()),
                                            idat.data(), static_cast<int>(idat.size()));
    if (got < 0) return "its picture data cannot be inflated (the file is damaged)";
    // The exact match is what lets the loops below read `raw` without bounds checks.
    if (static_cast<std::size_t>(got) != expected)
        return "its picture data holds " + std::to_string(got) + " bytes where " + std::to_string(expected) +
               " were expected (the file is damaged)";
    std::size_t at = 0;
    std::vector<unsigned char> prev, row;
    for (int p = 0; p < passCount; ++p) {
        const int w = (png.width - passes[p].x0 + passes[p].dx - 1) / passes[p].dx;
        const int h = (png.height - passes[p].y0 + passes[p].dy - 1) / passes[p].dy;
        if (w <= 0 || h <= 0) continue;
        const std::size_t rowBytes = (static_cast<std::size_t>(w) * bits + 7) / 8;
        // Filters take the row above the first one as zeros, and each interlace pass starts
        // afresh.
        prev.assign(rowBytes, 0);
        for (int y = 0; y < h; ++y) {
            const unsigned filter = raw[at++];
            row.assign(raw.begin() + static_cast<std::ptrdiff_t>(at),
                       raw.begin() + static_cast<std::ptrdiff_t>(at + rowBytes));
            at += rowBytes;
            for (std::size_t i = 0; i < rowBytes; ++i) {
                // The already restored bytes to the left, above and above left. Filters work on
                // whole bytes, and a paletted pixel is never wider than one, so "left" is one byte
                // back at each depth.
                const int a = i ? row[i - 1] : 0, b = prev[i], c = i ? prev[i - 1] : 0;
                switch (filter) {
                case 0:
                    break;
                case 1:
                    row[i] = static_cast<unsigned char>(row[i] + a);
                    break;
                case 2:
                    row[i] = static_cast<unsigned char>(row[i] + b);
                    break;
                case 3:
                    // The sum is taken in int, so it does not wrap: 200 and 100 average to 150.
                    row[i] = static_cast<unsigned char>(row[i] + (a + b) / 2);
                    break;
                case 4: {
                    // Paeth: picks the neighbour nearest to a + b - c, ties going to a, then b.
                    // With a = 10, b = 20, c = 12 the distances are 8, 2 and 6, so b is added.
                    const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
                    row[i] = static_cast<unsigned char>(row[i] + (pa <= pb && pa <= pc ? a
                                                                  : pb <= pc           ? b
                                                                                       : c));
                    break;
                }
                default:
                    return "a row of its picture data has the unknown filter " + std::to_string(filter) +
                           " (the file is damaged)";
                }
            }
            for (int x = 0; x < w; ++x) {
                // Pixels fill a byte from its high bits down. At 2 bits, pixel 5 starts at bit 10:
                // byte 1, shifted right by 8 - 2 - 2 = 4, masked with 3.
                const std::size_t bit = static_cast<std::size_t>(x) * bits;
                const int index =
                    (row[bit / 8] >> (8 - bits - static_cast<int>(bit % 8))) & ((1 << bits) - 1);
                if (index >= paletteEntries)
                    return "a pixel uses palette entry " + std::to_string(index) + ", but the palette has " +
                           std::to_string(paletteEntries) + " entries";
            }
            // The restored row becomes the row above for the next one; the old buffer is
            // overwritten on the next turn.
            std::swap(prev, row);
        }
    }
    return "";
}

} // namespace

// The value is inverted on entry and again on exit, so the result for one piece can be passed as
// `crc` to carry on with the next. An empty input returns `crc` unchanged.
std::uint32_t Crc32(std::string_view bytes, std::uint32_t crc) {
    static const std::array<std::uint32_t, 256> table = MakeCrcTable();
    crc = ~crc;
    for (char ch : bytes)
        crc = table[(crc ^ static_cast<unsigned char>(ch)) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

std::string CheckPng(std::string_view bytes, int maxSide, PngInfo& info) {
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    // The size test must come first, as std::equal reads eight bytes.
    if (bytes.size() < 8 || !std::equal(kSignature, kSignature + 8, data)) return What(bytes);

    std::size_t at = 8;
    bool header = false, ended = false, afterData = false;
    int paletteEntries = 0;
    std::string idat; // the picture data, joined, for a paletted picture's indices
    std::size_t idatChunks = 0;
    while (at < bytes.size()) {
        if (ended) return "holds data after its end (IEND chunk)";
        // The smallest chunk is 12 bytes: length, type and CRC of four bytes each around an empty
        // body.
        if (bytes.size() - at < 12) return "ends inside a chunk (the file is cut short)";
        const std::uint32_t length = Be32(data + at);
        const std::string type(bytes.substr(at + 4, 4));
        if (!IsLetter(data[at + 4]) || !IsLetter(data[at + 5]) || !IsLetter(data[at + 6]) ||
            !IsLetter(data[at + 7]))
            return "has a chunk at byte " + std::to_string(at) +
                   " whose type is not four letters (the file is damaged)";
        // Subtracting on the right cannot wrap, since 12 bytes are known to remain. Passing this
        // keeps the body and its CRC inside `bytes`.
        if (length > 0x7FFFFFFFu || length > bytes.size() - at - 12)
            return "its " + type + " chunk at byte " + std::to_string(at) +
                   " is longer than the rest of the file (the file is cut short or damaged)";
        const std::string_view body = bytes.substr(at + 8, length);
        const std::uint32_t stored = Be32(data + at + 8 + length);
        // The CRC covers the type and the body but not the length field.
        if (Crc32(bytes.substr(at + 4, 4 + length)) != stored)
            return "its " + type + " chunk at byte " + std::to_string(at) +
                   " fails its CRC check (the file is damaged)";
        const auto* b = reinterpret_cast<const unsigned char*>(body.data());
        if (!header) {
            if (type != "IHDR") return "does not begin with its header (IHDR chunk)";
            // The exact length must hold before b[8] to b[12] are read.
            if (length != 13)
                return "has a header (IHDR chunk) of " + std::to_string(length) + " bytes instead of 13";
            const std::uint32_t w = Be32(b), h = Be32(b + 4);
            info.bitDepth = b[8];
            info.colorType = b[9];
            if (w == 0 || h == 0 || w > 0x7FFFFFFFu || h > 0x7FFFFFFFu)
                return "has the size " + std::to_string(w) + "x" + std::to_string(h) +
                       ", which no picture has";
            // Compared unsigned and before the casts to int. `info` is filled as fields are read,
            // so after a refusal it may be partly set.
            if (w > static_cast<std::uint32_t>(maxSide) || h > static_cast<std::uint32_t>(maxSide))
                return "is " + std::to_string(w) + "x" + std::to_string(h) +
                       " pixels; a picture may be at most " + std::to_string(maxSide) +
                       " on a side (the most a texture may have here)";
            info.width = static_cast<int>(w);
            info.height = static_cast<int>(h);
            if (!DepthFits(info.colorType, info.bitDepth))
                return "has colour type " + std::to_string(info.colorType) + " with bit depth " +
                       std::to_string(info.bitDepth) + ", which PNG does not define";
            if (b[10] != 0 || b[11] != 0) return "uses a compression or filter method PNG does not define";
            if (b[12] > 1) return "uses the unknown interlace method " + std::to_string(b[12]);
            info.interlaced = b[12] == 1;
            header = true;
        } else if (type == "IHDR") {
            return "has a second header (IHDR chunk)";
        } else if (type == "PLTE") {
            if (idatChunks) return "has its palette (PLTE chunk) after its picture data";
            // An accepted palette has at least one entry, so a count of zero doubles as "none seen
            // yet".
            if (paletteEntries) return "has a second palette (PLTE chunk)";
            if (info.colorType == 0 || info.colorType == 4) return "is grey but has a palette (PLTE chunk)";
            if (length == 0 || length % 3 != 0 || length / 3 > 256)
                return "has a palette (PLTE chunk) of " + std::to_string(length) +
                       " bytes; a palette is 1 to 256 entries of 3 bytes";
            paletteEntries = static_cast<int>(length / 3);
            // Two-bit pixels, for instance, can name 1 << 2 = 4 entries.
            if (info.colorType == 3 && paletteEntries > (1 << info.bitDepth))
                return "has " + std::to_string(paletteEntries) + " palette entries, more than its " +
                       std::to_string(info.bitDepth) + "-bit pixels can name";
        } else if (type == "IDAT") {
            if (afterData) return "has its picture data (IDAT chunks) split by other chunks";
            if (info.colorType == 3 && !paletteEntries)
                return "is paletted but has no palette (PLTE chunk) before its picture data";
            ++idatChunks;
            // The chunks are slices of one zlib stream and may be cut anywhere, so they must be
            // joined before inflating.
            if (info.colorType == 3) idat.append(body);
        } else if (type == "IEND") {
            ended = true;
        } else if (type[0] >= 'A' && type[0] <= 'Z') {
            // A capital first letter marks a chunk as critical in PNG. Others, such as tEXt, pass
            // once their length and CRC hold.
            return "has a " + type + " chunk, which must be understood to show the picture and is not known";
        }
        // The first other chunk after picture data closes the run, so IDAT, tEXt, IDAT is refused
        // at the third.
        if (idatChunks && type != "IDAT") afterData = true;
        at += 12 + length;
    }
    // Reached when the file is nothing but the signature.
    if (!header) return "does not begin with its header (IHDR chunk)";
    if (!idatChunks) return "has no picture data (IDAT chunk)";
    if (!ended) return "ends without its end chunk (IEND; the file is cut short)";
    if (info.colorType == 3) return CheckIndices(info, idat, paletteEntries);
    return "";
}

} // namespace engine::gfx
