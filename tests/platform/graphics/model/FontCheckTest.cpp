// A damaged font is refused before stb_truetype reads it: each kind of damage is a ContentError naming the
// file and saying what is wrong (the game then draws without text, as without a font), never a crash.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <random>
#include <string>

#include "platform/core/ContentError.h"
#include "platform/graphics/model/Font.h"
#include "platform/graphics/model/FontCheck.h"

using namespace engine::gfx;

namespace {

// DejaVu Sans, with the places of its tables and glyphs, to damage one thing at a time.
class FontBytes {
public:
    // Reads the whole file and indexes its table directory: the table count is at byte 4, and the
    // 16-byte records start at byte 12, so the third one (i = 2) is at 44. The file must exist and
    // be a font, which the tests check by opening it first.
    explicit FontBytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        bytes = std::string(std::istreambuf_iterator<char>(in), {});
        for (std::uint32_t i = 0, n = U16(4); i < n; ++i) {
            const std::uint32_t rec = 12 + 16 * i;
            records[bytes.substr(rec, 4)] = rec;
        }
    }
    std::uint32_t U16(std::uint32_t at) const {
        // Font numbers are big-endian: bytes 01 02 read as 258. The casts keep a byte above 0x7F
        // from being sign-extended into the upper bits. Offsets are not checked, so they have to
        // come from an intact font.
        return (static_cast<unsigned char>(bytes[at]) << 8) | static_cast<unsigned char>(bytes[at + 1]);
    }
    std::uint32_t U32(std::uint32_t at) const { return (U16(at) << 16) | U16(at + 2); }
    void Put16(std::uint32_t at, std::uint32_t v) {
        // Stores the low 16 bits of v, high byte first; anything above them is dropped.
        bytes[at] = static_cast<char>(v >> 8);
        bytes[at + 1] = static_cast<char>(v);
    }
    void Put32(std::uint32_t at, std::uint32_t v) {
        Put16(at, v >> 16);
        Put16(at + 2, v & 0xFFFF);
    }
    // A directory record holds the tag, a checksum, the table's offset at +8 and its length at
    // +12. An absent tag makes at() throw.
    std::uint32_t Table(const std::string& tag) const { return U32(records.at(tag) + 8); }
    // The glyph of a character, through the format 12 subtable stb reads in this font.
    std::uint32_t GlyphOf(char32_t cp) const {
        // The subtable has a 16-byte header with the group count at +12, then 12-byte groups of
        // first character, last character and first glyph. For a group from 0x20 to 0x7E starting
        // at glyph 3, 'A' (0x41) gives 3 + 33 = 36. A character in no group gives 0, the missing
        // glyph.
        const std::uint32_t sub = CharacterMap(5);
        for (std::uint32_t g = 0, n = U32(sub + 12); g < n; ++g) {
            const std::uint32_t at = sub + 16 + 12 * g;
            if (cp >= U32(at) && cp <= U32(at + 4)) return U32(at + 8) + (cp - U32(at));
        }
        return 0;
    }
    // Where a glyph's outline begins (the font's glyph index table has 32-bit entries).
    std::uint32_t Glyph(std::uint32_t g) const { return Table("glyf") + U32(Table("loca") + 4 * g); }
    // The n-th character map subtable (records: 0/3 and 3/1 format 4, 0/4 and 3/10 format 12, 1/0).
    std::uint32_t CharacterMap(int n) const {
        // n counts from 1. The 8-byte records follow a 4-byte header and keep the subtable's
        // offset at +4, measured from the start of cmap: for n = 5 the record is at 36 and the
        // offset at 40.
        return Table("cmap") + U32(Table("cmap") + 4 + 8 * (n - 1) + 4);
    }
    // The place of the record itself, so that a test can change its platform number or its offset.
    std::uint32_t CharacterMapRecord(int n) const { return Table("cmap") + 4 + 8 * (n - 1); }

    std::string bytes;
    // Since these are positions and not pointers, they stay right in a copy of the object.
    std::map<std::string, std::uint32_t> records; // tag -> place of its directory record
};

std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = ::testing::TempDir() + name;
    // The temporary stream closes at the end of the statement, so the file is complete before its
    // path is returned. A repeated name overwrites the earlier file.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

TEST(FontCheck, EveryDejaVuFontOnThisMachinePasses) {
    int checked = 0;
    for (const char* name : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSansMono.ttf", "DejaVuSerif.ttf",
                             "DejaVuSansCondensed-BoldOblique.ttf", "DejaVuMathTeXGyre.ttf"}) {
        const std::string path = std::string("/usr/share/fonts/truetype/dejavu/") + name;
        // Fonts that are not installed are passed over; the test is skipped when none of the six
        // is found.
        if (!std::ifstream(path)) continue;
        EXPECT_NO_THROW(Font::Load(path)) << name;
        ++checked;
    }
    if (checked == 0) GTEST_SKIP() << "no DejaVu fonts on this machine";
}

TEST(FontCheck, DamageIsRefusedNamingTheFileAndWhatIsWrong) {
    const std::string sans = Font::DefaultPath();
    if (!std::ifstream(sans)) GTEST_SKIP() << "no font on this machine";
    const FontBytes good(sans);
    // The first character map stb reads is the last Unicode one: 3/10, format 12. With it renamed, 3/1,
    // format 4, is read instead.
    auto format4 = [](FontBytes& f) { f.Put16(f.CharacterMapRecord(5), 2); };
    // Each case damages a copy of the good font in one way, and why is a piece of text the error
    // must contain. Damage is placed by table offset, such as maxp + 4 for the glyph count or hhea
    // + 4 and + 6 for ascent and descent, so it reaches the intended check and leaves the rest of
    // the font as it was.
    const struct {
        const char* what;
        std::function<void(FontBytes&)> damage;
        const char* why;
    } cases[] = {
        {"its first 1000 bytes", [](FontBytes& f) { f.bytes.resize(1000); }, "lies outside the file"},
        {"half of it", [](FontBytes& f) { f.bytes.resize(f.bytes.size() / 2); }, "lies outside the file"},
        {"nothing", [](FontBytes& f) { f.bytes.clear(); }, "too short to be a font"},
        {"a PostScript-outline font", [](FontBytes& f) { f.bytes.replace(0, 4, "OTTO"); },
         "PostScript outlines"},
        {"a table longer than the file",
         [](FontBytes& f) { f.Put32(f.records.at("loca") + 12, 0x7FFFFFF0u); }, "'loca' table"},
        {"no glyphs", [](FontBytes& f) { f.Put16(f.Table("maxp") + 4, 0); }, "has no glyphs"},
        {"more glyphs than its index table holds", [](FontBytes& f) { f.Put16(f.Table("maxp") + 4, 0xFFFF); },
         "too short for"},
        {"no horizontal metrics", [](FontBytes& f) { f.Put16(f.Table("hhea") + 34, 0); },
         "horizontal metrics"},
        {"ascent at its descent",
         [](FontBytes& f) { f.Put16(f.Table("hhea") + 4, f.U16(f.Table("hhea") + 6)); },
         "is not above its descent"},
        {"an unknown index format", [](FontBytes& f) { f.Put16(f.Table("head") + 50, 2); },
         "unknown glyph index format 2"},
        {"a character map outside its table",
         [](FontBytes& f) { f.Put32(f.CharacterMapRecord(5) + 4, 0x00FFFFFF); },
         "character map subtable reaches past"},
        {"character map groups past its end",
         [](FontBytes& f) { f.Put32(f.CharacterMap(5) + 12, 0x01000000); }, "groups reaches past"},
        {"a group whose last character has the top bit set (stb's 32-bit read of it was undefined)",
         [](FontBytes& f) { f.Put32(f.CharacterMap(5) + 16 + 12 * 3 + 4, 0xFF000000u); }, "past 2^31"},
        {"a character mapped past the glyphs",
         [](FontBytes& f) { f.Put32(f.CharacterMap(5) + 16 + 8, 0x7FFFFFFF); }, "but it has"},
        {"format 4 search fields leading outside",
         [&](FontBytes& f) {
             // Without this the format 12 subtable would be chosen and the damaged format 4 one
             // would not be read.
             format4(f);
             f.Put16(f.CharacterMap(4) + 12, 0xFFFE);
         },
         "search fields lead outside"},
        {"a format the bake does not read", [](FontBytes& f) { f.Put16(f.CharacterMap(5), 2); },
         "format 2, which is not read"},
        {"a glyph outside the glyph table",
         [](FontBytes& f) { f.Put32(f.Table("loca") + 4 * (f.GlyphOf(U'A') + 1), 0x7FFFFFF0u); },
         "lies outside the glyph table"},
        {"a glyph box of a whole coordinate range",
         [](FontBytes& f) {
             const std::uint32_t g = f.Glyph(f.GlyphOf(U'A'));
             // A glyph header has the box's left edge at +2 and right edge at +6. These become
             // -32768 and 32767, a width of 65535.
             f.Put16(g + 2, 0x8000);
             f.Put16(g + 6, 0x7FFF);
         },
         "has a box of 65535 x"},
        {"outline points outside the box",
         [](FontBytes& f) {
             const std::uint32_t g = f.Glyph(f.GlyphOf(U'O'));
             // Leaves the box one unit wide while the outline keeps its real width, so points fall
             // outside it.
             f.Put16(g + 6, f.U16(g + 2) + 1);
         },
         "outline points outside its box"},
        {"contours out of order",
         [](FontBytes& f) {
             const std::uint32_t g = f.Glyph(f.GlyphOf(U'O')); // two contours
             // The last point of each contour is listed from +10, two bytes apiece. The first now
             // ends one point after the second, though the ends must rise.
             f.Put16(g + 10, f.U16(g + 12) + 1);
         },
         "contours that do not follow each other"},
        {"an outline cut by its next glyph",
         [](FontBytes& f) {
             const std::uint32_t g = f.Glyph(f.GlyphOf(U'O'));
             // The instruction length follows the two contour ends, at +14.
             f.Put16(g + 10 + 2 * 2, 0xFFF0); // instructions longer than the glyph
         },
         "'s outline reaches past"},
        {"a composite glyph made of itself",
         [](FontBytes& f) {
             const std::uint32_t glyph = f.GlyphOf(U'\u00C9'); // E acute, made of E and an acute
             const std::uint32_t g = f.Glyph(glyph);
             // A contour count of -1 marks a composite glyph. The assertion returns from this
             // lambda alone, so the loop below checks for a fatal failure itself.
             ASSERT_EQ(static_cast<std::int16_t>(f.U16(g)), -1);
             // In a composite the first component has its flags at +10 and its glyph number at
             // +12. Pointing that at the glyph itself would recurse without end, so the depth
             // limit has to stop it.
             f.Put16(g + 12, glyph);
         },
         "nested more than 8 deep"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy each time, so damage does not add up from case to case.
        FontBytes f = good;
        c.damage(f);
        if (::testing::Test::HasFatalFailure()) return;
        const std::string path = Write("damaged.ttf", f.bytes);
        try {
            Font::Load(path);
            // Not fatal, so the remaining cases still run.
            ADD_FAILURE() << "loaded";
        } catch (const engine::ContentError& e) {
            const std::string what = e.what();
            // A match at position 0 means the message starts with the path.
            EXPECT_EQ(what.rfind(path + ": ", 0), 0u) << what;
            EXPECT_NE(what.find(c.why), std::string::npos) << what;
        }
    }
    // The format 4 subtable, read through its search fields, maps as the format 12 one does.
    FontBytes four = good;
    format4(four);
    // Renaming the record is no damage in itself: the font must still load, which shows that the
    // refusal above comes from the search fields and not from the switch to format 4.
    EXPECT_NO_THROW(Font::Load(Write("format4.ttf", four.bytes)));
}

TEST(FontCheck, RandomDamageLoadsOrIsRefusedButNeverCrashes) {
    const std::string sans = Font::DefaultPath();
    if (!std::ifstream(sans)) GTEST_SKIP() << "no font on this machine";
    const FontBytes good(sans);
    // A fixed seed gives the same 200 damaged fonts on each run, so a failure can be repeated.
    std::mt19937 rng(25);
    int refused = 0;
    for (int round = 0; round < 200; ++round) {
        FontBytes f = good;
        // Ten bytes changed, in the tables the bake reads.
        for (int k = 0; k < 10; ++k) {
            const char* tags[] = {"cmap", "glyf", "loca", "hhea", "hmtx", "maxp", "head"};
            const std::uint32_t rec = f.records.at(tags[rng() % 7]);
            // Picks a byte within the table's first 4096, or within its length if shorter: a
            // 54-byte table gives offsets 0 to 53. The minimum of 1 avoids a remainder by zero for
            // an empty table.
            const std::uint32_t at =
                f.U32(rec + 8) +
                rng() % std::max<std::uint32_t>(1, std::min<std::uint32_t>(f.U32(rec + 12), 4096));
            f.bytes[at] = static_cast<char>(rng());
        }
        try {
            // Loading and a ContentError are both accepted; another kind of exception would leave
            // the test and fail it.
            Font::Load(Write("mutated.ttf", f.bytes));
        } catch (const engine::ContentError&) {
            ++refused;
        }
    }
    // At least one refusal shows that the random changes do reach the font checks.
    EXPECT_GT(refused, 0);
}

} // namespace
