/*
 * Follows a TrueType file the way stb_truetype will and stops at the first thing it cannot accept,
 * with the reason as text. CheckTrueType makes one Checker per call. Its Run finds the font's
 * start, the table directory, the header values and the character map in that order, then looks up
 * the characters and walks their outlines. The order matters: the U8 to U32 readers check nothing
 * themselves and lean on a length proved earlier, either by Need or by an earlier step. A refusal
 * at any depth is thrown as Refused and ends up as CheckTrueType's return value.
 */
#include "platform/graphics/model/FontCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

namespace engine::gfx {

namespace {

using u8 = std::uint8_t;
using u16 = std::uint16_t;
using u32 = std::uint32_t;
using u64 = std::uint64_t;

// Carries the reason from wherever a check fails up to CheckTrueType, the one place that catches
// it.
struct Refused {
    std::string why;
};
// Never returns, so the code after a failed check may rely on the condition it tested.
[[noreturn]] void Refuse(std::string why) {
    throw Refused{std::move(why)};
}

// Fills the digits from the right, four bits at a time, and leaves zeros on the left: Hex(0x41, 4)
// gives "0041".
std::string Hex(u32 v, int digits) {
    static const char* kDigits = "0123456789ABCDEF";
    std::string s(static_cast<std::size_t>(digits), '0');
    for (int i = digits - 1; i >= 0; --i, v >>= 4)
        s[static_cast<std::size_t>(i)] = kDigits[v & 15];
    return s;
}

// A table's place in the file.
struct Table {
    // Counted from the start of the file, also for a font inside a collection.
    u32 at = 0;
    u32 len = 0;
};

// What stb builds of one glyph's outline, as far as it matters here: how many outline points it allocates
// (parts expanded), the box its drawn points span and the largest coordinate it stores.
struct Outline {
    // Holds two spare points per contour besides the real ones, see Simple.
    long points = 0;
    // While this is true the box below means nothing and must not be merged into another.
    bool empty = true;
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    // Composite uses this to bound where a scaled part can land without walking its points again.
    double maxAbs = 0;
};

// State builds up as Run goes: tables_ first, then the header values, then done_. A method called
// before its turn would read empty tables or zero limits.
class Checker {
public:
    // Keeps a view, not a copy, so the file's bytes must outlive the Checker.
    explicit Checker(std::string_view file) : f_(file) {}

    void Run(std::span<const char32_t> codepoints) {
        const u32 start = FontStart();
        ReadDirectory(start);
        ReadHeaders();
        const Table map = PickCharacterMap();
        std::vector<u32> glyphs{0}; // the missing-character glyph is baked for characters the font lacks
        for (char32_t cp : codepoints) {
            const u32 g = Lookup(map, cp);
            // Glyph reads the index entries g and g + 1 unchecked, and ReadHeaders only proved
            // entries up to numGlyphs_, so g must be below it.
            if (g >= numGlyphs_)
                Refuse("its character map gives U+" + Hex(static_cast<u32>(cp), 4) + " the glyph " +
                       std::to_string(g) + ", but it has " + std::to_string(numGlyphs_) + " glyphs");
            glyphs.push_back(g);
        }
        for (u32 g : glyphs)
            Glyph(g, 0);
    }

private:
    // [reading] every read is checked against the file; each table's reads also against the table.
    bool Fits(u64 at, u64 len, const Table& t) const {
        // The sum is made in 64 bits so that large file values cannot wrap: 0xFFFFFFF0 + 0x20
        // stays 0x100000010 and fails, where 32 bits would give 0x10 and pass.
        return at >= t.at && at + len <= static_cast<u64>(t.at) + t.len;
    }
    // Precondition for this and the readers below: the caller has proved the bytes are there. The
    // cast keeps a byte of 0xFF at 255 where char is signed.
    u8 U8(u64 at) const { return static_cast<u8>(f_[static_cast<std::size_t>(at)]); }
    // Font files are big-endian: the bytes 01 02 read as 258.
    u16 U16(u64 at) const { return static_cast<u16>((U8(at) << 8) | U8(at + 1)); }
    std::int16_t I16(u64 at) const { return static_cast<std::int16_t>(U16(at)); }
    u32 U32(u64 at) const { return (u32{U16(at)} << 16) | U16(at + 2); }
    void Need(u64 at, u64 len, const Table& t, const char* what) const {
        if (!Fits(at, len, t)) Refuse(std::string(what) + " reaches past the end of its table");
    }

    // [file] a font, or the first of a collection.
    u32 FontStart() const {
        // Twelve bytes are the fixed header before the directory's records; the tag and the table
        // count are both in it.
        if (f_.size() < 12) Refuse("is too short to be a font");
        const u32 tag = U32(0);
        if (tag == 0x00010000u || tag == 0x74727565u /* true */) return 0;
        if (tag == 0x4F54544Fu /* OTTO */)
            Refuse("has PostScript outlines (an OpenType CFF font), which are not read; use a TrueType font");
        if (tag != 0x74746366u /* ttcf */) Refuse("is not a TrueType font");
        // The collection header is 12 bytes and the first font's offset takes the next 4.
        if (f_.size() < 16) Refuse("is a font collection cut short");
        const u32 version = U32(4);
        if (version != 0x00010000u && version != 0x00020000u)
            Refuse("is a font collection of an unknown version");
        if (U32(8) == 0 || U32(8) > 0x7FFFFFFFu) Refuse("is a font collection without fonts");
        const u32 first = U32(12);
        // The 12 leaves room for the inner font's own header, which ReadDirectory reads without
        // checking again.
        if (first > 0x7FFFFFFFu || static_cast<u64>(first) + 12 > f_.size())
            Refuse("is a font collection whose first font lies outside the file");
        const u32 inner = U32(first);
        if (inner != 0x00010000u && inner != 0x74727565u)
            Refuse("is a font collection whose first font is not a TrueType font");
        return first;
    }

    // [directory] every record inside the file; the first of each tag is the one read, as stb reads it.
    void ReadDirectory(u32 start) {
        const Table all{0, static_cast<u32>(f_.size())};
        const u32 count = U16(start + 4);
        // Each record takes 16 bytes after the 12-byte header, so 20 tables need 12 + 320 = 332
        // bytes from the font's start.
        if (!Fits(u64{start} + 12, u64{count} * 16, all))
            Refuse("has a table directory longer than the file");
        for (u32 i = 0; i < count; ++i) {
            const u64 rec = u64{start} + 12 + u64{i} * 16;
            const std::string tag(f_.substr(static_cast<std::size_t>(rec), 4));
            const u32 at = U32(rec + 8), len = U32(rec + 12);
            // A repeated tag is skipped before its place is looked at, so only the first record's
            // offset and length count.
            if (tables_.count(tag)) continue;
            if (!Fits(at, len, all))
                Refuse("its '" + tag + "' table (at byte " + std::to_string(at) + ", " + std::to_string(len) +
                       " bytes) lies outside the file");
            tables_[tag] = Table{at, len};
        }
    }
    // minLength must cover the fixed fields the caller reads afterwards without a check. The
    // reference stays valid because tables_ is a std::map and gains nothing after ReadDirectory.
    const Table& Required(const char* tag, u32 minLength) const {
        auto it = tables_.find(tag);
        // A table at offset 0 is missing to stb.
        if (it == tables_.end() || it->second.at == 0) {
            if (std::string(tag) == "glyf" && tables_.count("CFF "))
                Refuse("has PostScript outlines (CFF), which are not read; use a TrueType font");
            Refuse(std::string("has no '") + tag + "' table");
        }
        if (it->second.len < minLength)
            Refuse(std::string("has a '") + tag + "' table of " + std::to_string(it->second.len) +
                   " bytes, too short for what it must hold");
        return it->second;
    }

    // [headers] glyph count, metrics, index format.
    void ReadHeaders() {
        const Table& head = Required("head", 54);
        const Table& maxp = Required("maxp", 6);
        const Table& hhea = Required("hhea", 36);
        // These three have no fixed minimum: how long the first two must be depends on the glyph
        // count read below, and glyf is checked glyph by glyph.
        hmtx_ = Required("hmtx", 0);
        loca_ = Required("loca", 0);
        glyf_ = Required("glyf", 0);
        Required("cmap", 4);
        // Format 1 stores 32-bit offsets, format 0 stores 16-bit offsets in units of two bytes;
        // Glyph undoes the halving.
        longLoca_ = I16(head.at + 50) == 1;
        if (I16(head.at + 50) != 0 && !longLoca_)
            Refuse("has the unknown glyph index format " + std::to_string(I16(head.at + 50)));
        numGlyphs_ = U16(maxp.at + 4);
        if (numGlyphs_ == 0) Refuse("has no glyphs");
        const int ascent = I16(hhea.at + 4), descent = I16(hhea.at + 6);
        // The descent is normally negative: 760 and -240 give 1000. Glyph measures its box limit
        // against this, so it must be above zero.
        em_ = ascent - descent;
        if (em_ <= 0)
            Refuse("has an ascent (" + std::to_string(ascent) + ") that is not above its descent (" +
                   std::to_string(descent) + ")");
        const u32 longMetrics = U16(hhea.at + 34);
        if (longMetrics == 0 || longMetrics > numGlyphs_)
            Refuse("has " + std::to_string(longMetrics) + " horizontal metrics for " +
                   std::to_string(numGlyphs_) + " glyphs");
        // The first longMetrics glyphs take 4 bytes each (advance and bearing), the rest 2
        // (bearing alone): 100 glyphs with 90 long metrics need 360 + 20 = 380 bytes.
        if (u64{longMetrics} * 4 + (u64{numGlyphs_} - longMetrics) * 2 > hmtx_.len)
            Refuse("has a horizontal metrics table ('hmtx') too short for its glyphs");
        // There is one entry more than glyphs, because a glyph ends where the next one starts: 100
        // glyphs need 101 entries, 404 bytes long or 202 short.
        if ((u64{numGlyphs_} + 1) * (longLoca_ ? 4 : 2) > loca_.len)
            Refuse("has a glyph index table ('loca') too short for its " + std::to_string(numGlyphs_) +
                   " glyphs");
    }

    // [character map] the subtable stb uses: the last Unicode one in the list.
    Table PickCharacterMap() const {
        const Table& cmap = tables_.at("cmap");
        const u32 count = U16(cmap.at + 2);
        Need(u64{cmap.at} + 4, u64{count} * 8, cmap, "the character map's list of subtables");
        u64 picked = 0;
        bool found = false;
        for (u32 i = 0; i < count; ++i) {
            const u64 rec = u64{cmap.at} + 4 + u64{i} * 8;
            const u16 platform = U16(rec), encoding = U16(rec + 2);
            if ((platform == 3 && (encoding == 1 || encoding == 10)) || platform == 0) {
                // stb reads each of these offsets as a 32-bit value (its top bit makes its shift undefined).
                if (U32(rec + 4) > 0x7FFFFFFFu) Refuse("has a character map subtable far outside the file");
                picked = u64{cmap.at} + U32(rec + 4);
                found = true;
            }
        }
        if (!found) Refuse("has no Unicode character map");
        // Only the first 4 bytes are proved here, since where the length is stored depends on the
        // format.
        Need(picked, 4, cmap, "the character map subtable");
        const u16 format = U16(picked);
        u64 length = 0;
        switch (format) {
        case 0:
        case 4:
        case 6:
            // These formats keep a 16-bit length right after the format number; 12 and 13 keep a
            // 32-bit one at byte 4.
            length = U16(picked + 2);
            break;
        case 12:
        case 13:
            Need(picked, 16, cmap, "the character map subtable");
            length = U32(picked + 4);
            break;
        default:
            Refuse("has a character map of format " + std::to_string(format) + ", which is not read");
        }
        Need(picked, length, cmap, "the character map subtable");
        // From here on reads are held to the subtable's own length, not merely to the whole cmap
        // table.
        const Table sub{static_cast<u32>(picked), static_cast<u32>(length)};
        if (format == 0) {
            // The header is enough for format 0, as Lookup compares each character with the length
            // before reading its byte.
            Need(picked, 6, sub, "the character map subtable");
        } else if (format == 6) {
            Need(picked, 10, sub, "the character map subtable");
            Need(picked + 10, u64{U16(picked + 8)} * 2, sub, "the character map's glyph list");
        } else if (format == 4) {
            Need(picked, 14, sub, "the character map subtable");
            const u32 segX2 = U16(picked + 6);
            if (segX2 == 0 || segX2 % 2) Refuse("has a character map with an odd or no segment count");
            // Four arrays of segX2 bytes each (ends, starts, deltas, range offsets) plus 2 bytes
            // of padding after the ends: 5 segments give 10 * 4 + 2 = 42 bytes.
            Need(picked + 14, u64{segX2} * 4 + 2, sub, "the character map's segments");
        } else {
            const u32 groups = U32(picked + 12);
            // A group is three 32-bit values: first character, last character and glyph.
            Need(picked + 16, u64{groups} * 12, sub, "the character map's groups");
            // Characters and glyphs are far below 2^31; stb's search reads them as 32-bit values, and one
            // with its top bit set makes its shift undefined.
            for (u32 g = 0; g < groups; ++g)
                for (u64 k = 0; k < 3; ++k)
                    if (U32(picked + 16 + u64{g} * 12 + 4 * k) > 0x7FFFFFFFu)
                        Refuse("has a character map group with a character or glyph number past 2^31");
        }
        return sub;
    }

    // The glyph stb's lookup gives a character, every read it makes checked: the binary search of format 4
    // follows the search fields the file gives, so they are followed here the same way.
    u32 Lookup(const Table& map, char32_t cp) const {
        const u64 m = map.at;
        const u32 c = static_cast<u32>(cp);
        switch (U16(m)) {
        case 0: {
            const u32 bytes = U16(m + 2);
            // The glyph bytes start at byte 6: with a length of 262, character 255 is read at byte
            // 261 and character 256 gives 0.
            return c + 6 < bytes ? U8(m + 6 + c) : 0;
        }
        case 6: {
            const u32 first = U16(m + 6), count = U16(m + 8);
            return c >= first && c < first + count ? U16(m + 10 + u64{c - first} * 2) : 0;
        }
        case 4: {
            if (c > 0xFFFF) return 0;
            const u32 seg = U16(m + 6) >> 1;
            u32 range = U16(m + 8) >> 1;
            u32 selector = U16(m + 10);
            const u32 shift = U16(m + 12) >> 1;
            const u64 ends = m + 14;
            // Takes a byte offset into the end codes. The search fields come from the file and
            // need not agree with the segment count, so each probe is checked.
            auto endAt = [&](std::int64_t byte) {
                if (byte < 0 || byte + 2 > static_cast<std::int64_t>(seg) * 2)
                    Refuse("has a character map whose search fields lead outside its segments");
                return U16(ends + static_cast<u64>(byte));
            };
            // Looks for the first segment whose end is not below c. With ends 10, 20, 30, 40,
            // 0xFFFF the fields give range 4, selector 2, shift 1. For c = 35: 35 >= 20 moves
            // search to 2, then back to 0; range 2 probes 30 and moves to 4; range 1 probes 40 and
            // stays; adding 2 gives byte 6, segment 3, which ends at 40.
            std::int64_t search = 0;
            if (c >= endAt(std::int64_t{shift} * 2)) search += std::int64_t{shift} * 2;
            // Steps back one entry so that the first segment can still be found; search may be -2
            // until the 2 is added again after the loop.
            search -= 2;
            for (; selector; --selector) {
                range >>= 1;
                if (c > endAt(search + std::int64_t{range} * 2)) search += std::int64_t{range} * 2;
            }
            search += 2;
            if (search < 0 || search / 2 >= seg)
                Refuse("has a character map whose search fields lead outside its segments");
            const u64 item = static_cast<u64>(search / 2);
            const u32 startCode = U16(m + 14 + u64{seg} * 2 + 2 + 2 * item);
            const u32 last = U16(ends + 2 * item);
            // The search looks at ends only, so a character in the gap before a segment lands
            // here.
            if (c < startCode || c > last) return 0;
            const u64 rangeAt = m + 14 + u64{seg} * 6 + 2 + 2 * item;
            const u32 offset = U16(rangeAt);
            // Without a range offset the glyph is the character plus a signed delta, modulo 65536:
            // character 65 with delta -29 gives glyph 36.
            if (offset == 0)
                return static_cast<u16>(c + static_cast<u32>(I16(m + 14 + u64{seg} * 4 + 2 + 2 * item)));
            // The offset counts from where it is itself stored, so it can point beyond the segment
            // arrays; the read is therefore checked separately.
            const u64 at = rangeAt + offset + u64{c - startCode} * 2;
            Need(at, 2, map, "the character map's glyph list");
            return U16(at);
        }
        default: { // 12, 13
            const u32 groups = U32(m + 12);
            u32 lo = 0, hi = groups;
            // mid stays below groups, so reads stay within the groups already proved even if the
            // file does not sort them.
            while (lo < hi) {
                const u32 mid = lo + (hi - lo) / 2;
                const u64 g = m + 16 + u64{mid} * 12;
                const u32 first = U32(g), last = U32(g + 4);
                if (c < first)
                    hi = mid;
                else if (c > last)
                    lo = mid + 1;
                else
                    return U16(m) == 12 ? U32(g + 8) + (c - first) : U32(g + 8);
            }
            return 0;
        }
        }
    }

    // [glyphs] one glyph's outline as stb builds it, parts first; each glyph is checked once.
    Outline Glyph(u32 g, int depth) {
        if (auto it = done_.find(g); it != done_.end()) return it->second;
        // A glyph enters done_ only when finished, so one that contains itself is not found there
        // and goes a level deeper each time until this stops it.
        if (depth > kMaxComponentDepth)
            Refuse("has composite glyphs nested more than " + std::to_string(kMaxComponentDepth) +
                   " deep (or built of themselves)");
        const std::string name = "glyph " + std::to_string(g);
        const u64 entry = u64{loca_.at} + u64{g} * (longLoca_ ? 4 : 2);
        const u64 from = longLoca_ ? U32(entry) : u64{U16(entry)} * 2;
        const u64 to = longLoca_ ? U32(entry + 4) : u64{U16(entry + 2)} * 2;
        Outline out;
        // Equal offsets are how a font marks a glyph with nothing to draw, such as a space.
        if (from == to) return done_[g] = out; // no outline
        if (to < from || to > glyf_.len) Refuse(name + " lies outside the glyph table");
        const Table t{static_cast<u32>(glyf_.at + from), static_cast<u32>(to - from)};
        // Ten bytes hold the contour count and the four box values read next.
        if (t.len < 10) Refuse(name + " is too short to be one");
        const int contours = I16(t.at);
        const int x0 = I16(t.at + 2), y0 = I16(t.at + 4), x1 = I16(t.at + 6), y1 = I16(t.at + 8);
        if (x0 > x1 || y0 > y1) Refuse(name + " has a box whose corners are the wrong way round");
        // With a height of 1000 units a side may be 4000 long. Checked before the outline is
        // walked, so an oversized glyph costs nothing more.
        if (x1 - x0 > kMaxGlyphBoxEm * em_ || y1 - y0 > kMaxGlyphBoxEm * em_)
            Refuse(name + " has a box of " + std::to_string(x1 - x0) + " x " + std::to_string(y1 - y0) +
                   " units, more than " + std::to_string(kMaxGlyphBoxEm) + " times the font's height of " +
                   std::to_string(em_));
        // A negative count marks a glyph built of parts. With a count of zero `out` stays empty
        // and the box test below is skipped.
        if (contours > 0)
            out = Simple(t, contours, name);
        else if (contours < 0)
            out = Composite(t, depth, name);
        if (!out.empty) {
            // Every drawn point inside the glyph's box (a part's rounding may land one unit outside).
            constexpr double kSlack = 1.0;
            if (out.minX < x0 - kSlack || out.maxX > x1 + kSlack || out.minY < y0 - kSlack ||
                out.maxY > y1 + kSlack)
                Refuse(name + " has outline points outside its box");
        }
        return done_[g] = out;
    }

    // Decodes the contour ends, flags and coordinates in file order, since each section's start is
    // known only once the one before it has been read.
    Outline Simple(const Table& t, int contours, const std::string& name) const {
        const u64 g = t.at;
        // The 2 extra bytes are the instruction length, read below without another check.
        Need(g + 10, u64(contours) * 2 + 2, t, (name + "'s contour list").c_str());
        std::vector<u32> ends(static_cast<std::size_t>(contours));
        for (int k = 0; k < contours; ++k) {
            ends[static_cast<std::size_t>(k)] = U16(g + 10 + 2 * static_cast<u64>(k));
            // Strictly rising ends give each contour at least one point and make the last end the
            // highest point index.
            if (k && ends[static_cast<std::size_t>(k)] <= ends[static_cast<std::size_t>(k) - 1])
                Refuse(name + " has contours that do not follow each other");
        }
        const u64 n = u64{ends.back()} + 1;
        // stb reserves two more points per contour than the file lists: 40 points in 2 contours
        // count as 44. Testing this first also bounds the vectors below.
        const long allocated = static_cast<long>(n) + 2L * contours;
        if (allocated > kMaxGlyphPoints)
            Refuse(name + " has " + std::to_string(n) + " outline points, more than " +
                   std::to_string(kMaxGlyphPoints));
        u64 p = g + 10 + u64(contours) * 2;
        // The skip may lead past the glyph; the next call of byte() catches that.
        p += 2 + U16(p); // instructions
        auto byte = [&]() {
            Need(p, 1, t, (name + "'s outline").c_str());
            return U8(p++);
        };
        std::vector<u8> flags(static_cast<std::size_t>(n));
        for (std::size_t i = 0, repeat = 0; i < n; ++i) {
            if (repeat == 0) {
                flags[i] = byte();
                // Bit 8 means the next byte says how many further points share this flag: flag 9
                // followed by 3 covers four points.
                if (flags[i] & 8) repeat = byte();
            } else {
                flags[i] = flags[i - 1];
                --repeat;
            }
        }
        std::vector<std::int16_t> xs(static_cast<std::size_t>(n)), ys(static_cast<std::size_t>(n));
        // All x values come before all y values, and each is a step from the previous point, so v
        // restarts at 0 for each axis.
        for (int axis = 0; axis < 2; ++axis) {
            const u8 shortBit = axis ? 4 : 2, sameBit = axis ? 32 : 16;
            std::int32_t v = 0;
            for (std::size_t i = 0; i < n; ++i) {
                if (flags[i] & shortBit) {
                    const int d = byte();
                    // For a one-byte step the second bit is its sign; for a two-byte step, below,
                    // it means no step and no bytes.
                    v += flags[i] & sameBit ? d : -d;
                } else if (!(flags[i] & sameBit)) {
                    // Read in its own statement because the order of two byte() calls within one
                    // expression is not fixed. The bytes FF FE make 65534, which the cast turns
                    // into -2.
                    const int hiByte = byte();
                    v += static_cast<std::int16_t>(hiByte * 256 + byte());
                }
                (axis ? ys : xs)[i] = static_cast<std::int16_t>(v); // stb keeps 16 bits
            }
        }
        // The starts of contours as stb walks them: one that begins off the curve reads the next point.
        u64 nextMove = 0;
        std::size_t j = 0;
        for (u64 i = 0; i < n; ++i) {
            if (nextMove != i) continue;
            if (!(flags[i] & 1)) {
                if (i + 1 >= n) Refuse(name + " ends with a contour of one point off its curve");
                // When the next point is on the curve stb starts the contour there, so it is
                // passed over here too.
                if (flags[i + 1] & 1) ++i;
            }
            if (j >= ends.size()) Refuse(name + " has contours that do not follow each other");
            nextMove = u64{ends[j++]} + 1;
        }
        Outline o;
        o.empty = false;
        o.points = allocated;
        o.minX = o.maxX = xs[0];
        o.minY = o.maxY = ys[0];
        // Points off the curve count as well: a quadratic curve stays within the hull of its
        // control points, so this box also holds the drawn curve.
        for (std::size_t i = 0; i < n; ++i) {
            o.minX = std::min<double>(o.minX, xs[i]);
            o.maxX = std::max<double>(o.maxX, xs[i]);
            o.minY = std::min<double>(o.minY, ys[i]);
            o.maxY = std::max<double>(o.maxY, ys[i]);
        }
        o.maxAbs = std::max({std::fabs(o.minX), std::fabs(o.maxX), std::fabs(o.minY), std::fabs(o.maxY)});
        return o;
    }

    // Reads the list of parts, checks each one through Glyph and merges their boxes and point
    // counts. Every turn consumes at least 6 bytes checked against the glyph, so the loop ends
    // even if the file always claims more parts.
    Outline Composite(const Table& t, int depth, const std::string& name) {
        Outline o;
        u64 p = t.at + 10;
        bool more = true;
        while (more) {
            Need(p, 4, t, (name + "'s parts").c_str());
            const u16 flags = U16(p), part = U16(p + 2);
            p += 4;
            if (!(flags & 2)) Refuse(name + " places a part by matching points, which is not read");
            const int argBytes = flags & 1 ? 4 : 2;
            Need(p, static_cast<u64>(argBytes), t, (name + "'s parts").c_str());
            double e, f;
            if (flags & 1) {
                // Bit 1 selects 16-bit offsets over signed 8-bit ones.
                e = I16(p);
                f = I16(p + 2);
            } else {
                e = static_cast<std::int8_t>(U8(p));
                f = static_cast<std::int8_t>(U8(p + 1));
            }
            p += static_cast<u64>(argBytes);
            const int scales = !!(flags & 8) + !!(flags & 64) + !!(flags & 128);
            // The branches below read one kind only, so a second flag would leave p at the wrong
            // place for the next part.
            if (scales > 1) Refuse(name + " gives a part more than one kind of scale");
            double a = 1, b = 0, c = 0, d = 1;
            // Fixed point with 14 fraction bits: 16384 is 1.0 and 8192 is 0.5.
            auto f2dot14 = [&](u64 at) { return I16(at) / 16384.0; };
            if (flags & 8) {
                Need(p, 2, t, (name + "'s parts").c_str());
                a = d = f2dot14(p);
                p += 2;
            } else if (flags & 64) {
                Need(p, 4, t, (name + "'s parts").c_str());
                a = f2dot14(p);
                d = f2dot14(p + 2);
                p += 4;
            } else if (flags & 128) {
                Need(p, 8, t, (name + "'s parts").c_str());
                a = f2dot14(p);
                b = f2dot14(p + 2);
                c = f2dot14(p + 4);
                d = f2dot14(p + 6);
                p += 8;
            }
            // Set before the `continue`s below, which go straight to the loop's test.
            more = flags & 32;
            // stb reads a part past the glyph count as no outline.
            if (part >= numGlyphs_) continue;
            const Outline sub = Glyph(part, depth + 1);
            if (sub.empty) continue;
            // stb scales each part's points by the lengths of the matrix's columns too, and stores them in
            // 16 bits: they must fit there whatever point of the part they are.
            const double m = std::sqrt(a * a + b * b), n = std::sqrt(c * c + d * d);
            // The column length scales the offset too. With a = d = 0.5, b = c = 0, maxAbs 1000
            // and e = 100 the reach is 0.5 * (500 + 100) = 300.
            const double reachX = m * ((std::fabs(a) + std::fabs(c)) * sub.maxAbs + std::fabs(e));
            const double reachY = n * ((std::fabs(b) + std::fabs(d)) * sub.maxAbs + std::fabs(f));
            if (reachX > 32767.0 || reachY > 32767.0)
                Refuse(name + " places a part whose points leave the range of glyph coordinates");
            // A part used twice counts twice, although Glyph walks it once, because stb copies its
            // points each time.
            o.points += sub.points;
            if (o.points > kMaxGlyphPoints)
                Refuse(name + " has more than " + std::to_string(kMaxGlyphPoints) +
                       " outline points with its parts");
            // The part's box, moved the way its points are (a linear map: its corners bound it).
            for (const double px : {sub.minX, sub.maxX})
                for (const double py : {sub.minY, sub.maxY}) {
                    // Cut toward zero as a conversion to an integer does; that keeps the order of
                    // values, so the corners still bound the points.
                    const double x = std::trunc(m * (a * px + c * py + e)),
                                 y = std::trunc(n * (b * px + d * py + f));
                    if (o.empty) {
                        o.minX = o.maxX = x;
                        o.minY = o.maxY = y;
                        o.empty = false;
                    }
                    o.minX = std::min(o.minX, x);
                    o.maxX = std::max(o.maxX, x);
                    o.minY = std::min(o.minY, y);
                    o.maxY = std::max(o.maxY, y);
                }
            // Rounded up so that the bound handed to an enclosing glyph is never too small.
            o.maxAbs = std::max({o.maxAbs, std::ceil(reachX), std::ceil(reachY)});
        }
        return o;
    }

    std::string_view f_;
    // Keyed by the four-character tag, trailing spaces included, as in "CFF ".
    std::map<std::string, Table> tables_;
    Table hmtx_, loca_, glyf_;
    bool longLoca_ = false;
    u32 numGlyphs_ = 0;
    int em_ = 0;
    // Finished glyphs only, so accented letters that share a base letter do not walk it again.
    std::map<u32, Outline> done_;
};

} // namespace

// Only Refused is turned into text; other exceptions, such as running out of memory, pass through
// to the caller.
std::string CheckTrueType(std::string_view file, std::span<const char32_t> codepoints) {
    try {
        Checker(file).Run(codepoints);
    } catch (const Refused& r) {
        return r.why;
    }
    return "";
}

} // namespace engine::gfx
