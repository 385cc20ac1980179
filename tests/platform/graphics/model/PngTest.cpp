// Pictures are checked before their pixels are decoded: each kind of damage, mislabelling or excess is a
// ContentError naming the file and saying what is wrong, and a good picture still reads.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/core/ContentError.h"
#include "platform/graphics/model/Image.h"
#include "platform/graphics/model/PngCheck.h"

using namespace engine::gfx;

namespace {

// Most significant byte first, as PNG and the zlib checksum need: 0x0102 becomes 00 00 01 02. The
// counter is signed so that stepping below zero ends the loop.
void Be32(std::string& out, std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8)
        out += static_cast<char>((v >> s) & 0xFF);
}

// A PNG chunk with its length and CRC.
std::string Chunk(const std::string& type, const std::string& body) {
    // The length counts the body alone, while the CRC covers type and body. A chunk is therefore
    // 12 bytes longer than its body, and an empty IEND takes exactly 12.
    std::string c;
    Be32(c, static_cast<std::uint32_t>(body.size()));
    c += type + body;
    Be32(c, Crc32(type + body));
    return c;
}

// zlib data in stored (uncompressed) blocks, so the test controls every byte.
std::string Stored(const std::string& raw) {
    std::string z = "\x78\x01";
    std::size_t at = 0;
    // Runs at least once, so empty input still produces a final block of length 0. A stored
    // block's length has 16 bits, hence the 65535 limit.
    do {
        const std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
        // The low bit marks the last block and the type bits above it are zero for stored, so the
        // whole byte is 1 or 0.
        z += static_cast<char>(at + n == raw.size() ? 1 : 0);
        z += static_cast<char>(n & 0xFF);
        z += static_cast<char>(n >> 8);
        // The length, low byte first, is followed by its ones' complement, which a decoder
        // compares with it.
        z += static_cast<char>(~n & 0xFF);
        z += static_cast<char>((~n >> 8) & 0xFF);
        z += raw.substr(at, n);
        at += n;
    } while (at < raw.size());
    // Adler-32 of the uncompressed bytes, with b in the high half. A single zero byte gives a = 1
    // and b = 1, so 00 01 00 01 is written.
    std::uint32_t a = 1, b = 0;
    for (unsigned char ch : raw) {
        a = (a + ch) % 65521;
        b = (b + a) % 65521;
    }
    Be32(z, (b << 16) | a);
    return z;
}

std::string Header(std::uint32_t w, std::uint32_t h, int depth, int colorType, int interlace = 0) {
    std::string b;
    Be32(b, w);
    Be32(b, h);
    b += static_cast<char>(depth);
    b += static_cast<char>(colorType);
    // The compression and filter methods, both 0. The explicit length is needed because a bare
    // literal would end at its first zero byte. The body comes to 13 bytes and the chunk to 25.
    b += std::string("\0\0", 2);
    b += static_cast<char>(interlace);
    return Chunk("IHDR", b);
}

const std::string kSignature("\x89PNG\r\n\x1a\n", 8);

// A 2x2 paletted picture with two palette entries whose pixels use the given indices (8-bit).
std::string Paletted(unsigned char a, unsigned char b, int entries = 2) {
    // Each row is a filter byte of 0 and two indices, with the second row swapping them. Every
    // palette byte is 0x7f, so any valid index reads as the same grey.
    const std::string rows =
        std::string("\0", 1) + char(a) + char(b) + std::string("\0", 1) + char(b) + char(a);
    return kSignature + Header(2, 2, 8, 3) +
           Chunk("PLTE", std::string(static_cast<std::size_t>(entries) * 3, '\x7f')) +
           Chunk("IDAT", Stored(rows)) + Chunk("IEND", "");
}

// A w x h opaque grey picture of 8-bit samples.
std::string Grey(std::uint32_t w, std::uint32_t h) {
    std::string rows;
    for (std::uint32_t y = 0; y < h; ++y)
        rows += std::string(1, '\0') + std::string(w, '\x80');
    return kSignature + Header(w, h, 8, 0) + Chunk("IDAT", Stored(rows)) + Chunk("IEND", "");
}

// Overwrites a file of the same name and closes it before returning, so the caller can load the
// path at once.
std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = ::testing::TempDir() + name;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    return path;
}

TEST(Png, AGoodPictureReadsItsPixels) {
    const Image p = Image::LoadPng(Write("palette.png", Paletted(0, 1)));
    ASSERT_EQ(p.Width(), 2);
    EXPECT_EQ(p.At(0, 0).r, 0x7f);
    const Image g = Image::LoadPng(Write("grey.png", Grey(3, 2)));
    EXPECT_EQ(g.Height(), 2);
    EXPECT_EQ(g.At(2, 1).g, 0x80);
}

TEST(Png, WhatIsNotAGoodPictureIsRefusedSayingWhy) {
    std::string badCrc = Grey(4, 4);
    // The file is 88 bytes, so this is byte 68. The IDAT body ends at 71 and its stored CRC
    // follows, so length and type stay intact and only the CRC disagrees.
    badCrc[badCrc.size() - 20] ^= 0x01; // inside the picture data
    std::string cut = Grey(4, 4);
    // Leaves 58 bytes, ending inside the IDAT body, so the chunk's stated length runs past the end
    // of the file.
    cut.resize(cut.size() - 30);
    // An interlaced paletted picture: each pass has its own rows; index 3 sits in the second pass.
    std::string adam7;
    {
        // 5x1 at 8 bits: pass 1 has x=0, pass 2 x=4, pass 4 x=2, pass 6 x=1,3; each row a filter byte.
        const std::string rows = std::string("\0\0", 2) + std::string("\0\x03", 2) + std::string("\0\0", 2) +
                                 std::string("\0\0\0", 3);
        // Passes 3, 5 and 7 start below the only row and add nothing, so the data is 2 + 2 + 2 + 3
        // = 9 bytes, where a plain 5x1 picture would have 6.
        adam7 = kSignature + Header(5, 1, 8, 3, 1) + Chunk("PLTE", std::string(6, '\x10')) +
                Chunk("IDAT", Stored(rows)) + Chunk("IEND", "");
    }
    // Some cases fix the order of the checks. The oversized pictures and the bad bit depth carry
    // no picture data either, yet the header must be what is reported. The expected text works out
    // from the bytes: 1-bit pixels can name 2 entries, so 9 palette bytes are one entry too many,
    // and a 2x2 paletted picture needs 2 rows of 1 + 2 bytes, which makes 6.
    const struct {
        const char* what;
        std::string bytes;
        const char* why;
    } cases[] = {
        {"empty", "", "is empty"},
        {"a GIF named .png", "GIF89a\x01\x00\x01\x00\x80\x00\x00", "is a GIF picture, not a PNG"},
        {"a JPEG named .png", "\xFF\xD8\xFF\xE0\x00\x10JFIF", "is a JPEG picture, not a PNG"},
        {"text", "hello", "does not begin with the PNG signature"},
        {"a bad CRC", badCrc, "IDAT chunk at byte 33 fails its CRC check"},
        {"cut short", cut, "cut short"},
        {"a palette index past the palette", Paletted(0, 2),
         "uses palette entry 2, but the palette has 2 entries"},
        {"one in an interlaced pass", adam7, "uses palette entry 3, but the palette has 2 entries"},
        {"more palette entries than 1-bit pixels name",
         kSignature + Header(1, 1, 1, 3) + Chunk("PLTE", std::string(9, 'x')) +
             Chunk("IDAT", Stored(std::string(2, '\0'))) + Chunk("IEND", ""),
         "3 palette entries, more than its 1-bit pixels"},
        {"no palette",
         kSignature + Header(1, 1, 8, 3) + Chunk("IDAT", Stored(std::string(2, '\0'))) + Chunk("IEND", ""),
         "no palette"},
        {"17000 x 4", kSignature + Header(17000, 4, 8, 0) + Chunk("IEND", ""),
         "is 17000x4 pixels; a picture may be at most 4096 on a side"},
        {"16384 x 16384 in a small file", kSignature + Header(16384, 16384, 8, 6) + Chunk("IEND", ""),
         "is 16384x16384 pixels"},
        {"a depth PNG does not define", kSignature + Header(1, 1, 3, 2) + Chunk("IEND", ""),
         "colour type 2 with bit depth 3"},
        {"no header first", kSignature + Chunk("IDAT", Stored("x")) + Chunk("IEND", ""),
         "does not begin with its header"},
        {"an unknown critical chunk", kSignature + Header(1, 1, 8, 0) + Chunk("ZZZZ", "") + Chunk("IEND", ""),
         "has a ZZZZ chunk"},
        {"data after the end", Grey(1, 1) + "junk", "data after its end"},
        {"no picture data", kSignature + Header(1, 1, 8, 0) + Chunk("IEND", ""), "no picture data"},
        {"too little picture data",
         kSignature + Header(2, 2, 8, 3) + Chunk("PLTE", std::string(6, 'x')) +
             Chunk("IDAT", Stored(std::string(3, '\0'))) + Chunk("IEND", ""),
         "holds 3 bytes where 6 were expected"},
        {"an unknown row filter",
         kSignature + Header(1, 1, 8, 3) + Chunk("PLTE", std::string(3, 'x')) +
             Chunk("IDAT", Stored(std::string("\x07\x00", 2))) + Chunk("IEND", ""),
         "unknown filter 7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = Write("bad.png", c.bytes);
        try {
            Image::LoadPng(path);
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "read";
        } catch (const engine::ContentError& e) {
            const std::string what = e.what();
            // Searching backwards from position 0 can match only at the start, so this tests that
            // the message begins with the path.
            EXPECT_EQ(what.rfind(path + ": ", 0), 0u) << what;
            EXPECT_NE(what.find(c.why), std::string::npos) << what;
        }
    }
}

TEST(Png, TheDevicesLimitIsCheckedBeforeDecoding) {
    const std::string path = Write("wide.png", Grey(300, 2));
    // Loads under the default limit first, so the refusal below can only come from the 256 passed
    // as second argument.
    EXPECT_EQ(Image::LoadPng(path).Width(), 300);
    try {
        Image::LoadPng(path, 256);
        ADD_FAILURE() << "read a picture wider than the device takes";
    } catch (const engine::ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("is 300x2 pixels; a picture may be at most 256"),
                  std::string::npos)
            << e.what();
    }
}

} // namespace
