// contact-sheet: tiles pictures small into one PNG, in the order given, each with its file name under it,
// so a whole play's screenshots can be looked at in one go.
//   contact-sheet OUT.png [--columns N] [--width PIXELS] PICTURE.png... [--help] [--version]
// Each picture is shrunk (averaging the pixels it covers) to the tile width, keeping its proportions.
// Exit codes: 0 written, 1 a picture cannot be read or the sheet cannot be written, 2 bad usage.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "QuillVersion.h"

#include <stb_easy_font.h>
#include <stb_image.h>
#include <stb_image_write.h>

namespace {

// Pixels are packed as three bytes each, row after row from the top with no padding, so pixel (x,
// y) starts at (y * width + x) * 3. Shrink, Label and the copying in main all index by this rule.
struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
};

// The ranges and defaults quoted here are plain text: they have to be changed together with the
// Whole() calls and the starting values in main.
constexpr const char* kHelp =
    "usage: contact-sheet OUT.png [--columns N] [--width PIXELS] PICTURE.png...\n"
    "Tiles the pictures small into one PNG, in the order given, each with its file name under it.\n"
    "  OUT.png          the sheet to write\n"
    "  PICTURE.png...   the pictures, at least one (any format stb_image reads)\n"
    "  --columns N      tiles per row, 1 to 64 (default 6)\n"
    "  --width PIXELS   the width of a tile, 16 to 2048 (default 180); heights keep each picture's shape\n"
    "  --help           show this text and exit\n"
    "  --version        show the version and exit\n"
    "Exit codes: 0 written, 1 a picture cannot be read or the sheet cannot be written, 2 bad usage.\n";

// Bad usage: the reason and the usage on standard error, exit code 2. Without a reason (--help) the text
// goes to standard output and the exit code is 0.
[[noreturn]] void Usage(const std::string& why) {
    if (why.empty()) {
        std::fputs(kHelp, stdout);
        std::exit(0);
    }
    std::fprintf(stderr, "contact-sheet: %s\n%s", why.c_str(), kHelp);
    std::exit(2);
}

// Trailing characters ("12x") leave *end non-zero and are refused. An empty value parses as 0 and
// is caught by the range, since both callers pass a lower bound above 0. Usage() never returns, so
// the cast below only sees a number within lo to hi.
int Whole(const std::string& opt, const char* v, int lo, int hi) {
    char* end = nullptr;
    const long n = std::strtol(v, &end, 10);
    if (!end || *end || n < lo || n > hi)
        Usage(opt + " needs a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) +
              ", got '" + v + "'");
    return static_cast<int>(n);
}

// The box average of the source pixels under each tile pixel.
Picture Shrink(const unsigned char* src, int sw, int sh, int tw) {
    Picture p;
    p.width = tw;
    // Rounded to the nearest row and kept to at least one, so a very wide, flat picture still
    // gives a tile: 1920 x 1080 at width 180 gives 101.25, so 101 rows.
    p.height = std::max(1, static_cast<int>(std::lround(static_cast<double>(sh) * tw / sw)));
    p.rgb.assign(static_cast<size_t>(p.width) * p.height * 3, 0);
    for (int y = 0; y < p.height; ++y) {
        // Each box ends where the next one starts, so when shrinking no source row is skipped or
        // counted twice: 1080 rows into 101 give 0 to 10, then 10 to 21. When the source is
        // smaller than the tile the two ends can coincide; the max then keeps one row in the box,
        // which repeats source pixels and keeps the divisor n above zero.
        const int y0 = y * sh / p.height, y1 = std::max(y0 + 1, (y + 1) * sh / p.height);
        for (int x = 0; x < p.width; ++x) {
            const int x0 = x * sw / p.width, x1 = std::max(x0 + 1, (x + 1) * sw / p.width);
            unsigned long sum[3] = {0, 0, 0};
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx)
                    for (int c = 0; c < 3; ++c)
                        sum[c] += src[(static_cast<size_t>(sy) * sw + sx) * 3 + c];
            const unsigned long n = static_cast<unsigned long>((y1 - y0) * (x1 - x0));
            for (int c = 0; c < 3; ++c)
                p.rgb[(static_cast<size_t>(y) * p.width + x) * 3 + c] =
                    static_cast<unsigned char>(sum[c] / n);
        }
    }
    return p;
}

// A label in the sheet, in the font's blocky quads at twice their size.
void Label(Picture& sheet, int left, int top, const std::string& text) {
    // stb_easy_font needs roughly 270 bytes of vertices per character. It is also told the
    // buffer's size, so it stops adding quads when the space runs out.
    std::vector<char> buffer(text.size() * 270 + 64);
    // The font takes a non-const char pointer, so it gets a terminated copy of the text.
    std::vector<char> mutableText(text.begin(), text.end());
    mutableText.push_back('\0');
    const int quads = stb_easy_font_print(0, 0, mutableText.data(), nullptr, buffer.data(),
                                          static_cast<int>(buffer.size()));
    // Has to match the 16-byte vertex stb_easy_font writes: three floats, then four colour bytes.
    // The colour is ignored here, as the text is always drawn black.
    struct Vertex {
        float x, y, z;
        unsigned char color[4];
    };
    const auto* v = reinterpret_cast<const Vertex*>(buffer.data());
    for (int q = 0; q < quads; ++q) {
        const Vertex* a = v + q * 4;
        // Corners 0 and 2 of a quad are its top left and bottom right, enough to fill it as a
        // rectangle. The loops below clip it to the sheet, so a long name is cut at the edge
        // instead of writing outside rgb.
        const int x0 = left + static_cast<int>(a[0].x * 2), y0 = top + static_cast<int>(a[0].y * 2);
        const int x1 = left + static_cast<int>(a[2].x * 2), y1 = top + static_cast<int>(a[2].y * 2);
        for (int y = std::max(0, y0); y < std::min(sheet.height, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(sheet.width, x1); ++x)
                std::memset(&sheet.rgb[(static_cast<size_t>(y) * sheet.width + x) * 3], 0, 3);
    }
}

} // namespace

int main(int argc, char** argv) {
    std::string out;
    int columns = 6, width = 180;
    std::vector<std::string> inputs;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--columns" || a == "--width") {
            if (i + 1 >= argc) Usage(a + " needs a value");
            if (a == "--columns")
                columns = Whole(a, argv[++i], 1, 64);
            else
                width = Whole(a, argv[++i], 16, 2048);
        } else if (a == "--help" || a == "-h") {
            Usage("");
        } else if (a == "--version") {
            std::printf("contact-sheet (Quillora) %s\n", QUILL_VERSION);
            return 0;
        } else if (a.size() > 1 && a[0] == '-') {
            // A lone "-" does not get here; it is taken as a file name.
            Usage("unknown option '" + a + "'");
        } else if (out.empty()) {
            // The first name that is not an option is the output, the later ones are pictures;
            // options may stand anywhere between them.
            out = a;
        } else {
            inputs.push_back(a);
        }
    }
    if (out.empty() || inputs.empty()) Usage("needs OUT.png and at least one picture");

    std::vector<Picture> tiles;
    int tileHeight = 0;
    for (const std::string& in : inputs) {
        int w = 0, h = 0, n = 0;
        // Asking for 3 channels makes stb_image convert grey or transparent pictures too, which is
        // what Shrink's indexing expects.
        unsigned char* data = stbi_load(in.c_str(), &w, &h, &n, 3);
        if (!data) {
            std::fprintf(stderr, "contact-sheet: %s: cannot read the picture (%s)\n", in.c_str(),
                         stbi_failure_reason());
            // Stopping at the first unreadable picture means no partial sheet is written, and
            // tiles[k] always belongs to inputs[k].
            return 1;
        }
        tiles.push_back(Shrink(data, w, h, width));
        stbi_image_free(data);
        tileHeight = std::max(tileHeight, tiles.back().height);
    }
    const int gap = 8, labelHeight = 24;
    // Fewer pictures than columns would leave blank space on the right, so 3 pictures with the
    // default 6 make a sheet 3 tiles wide.
    columns = std::min(columns, static_cast<int>(tiles.size()));
    // Division rounding up: 7 tiles in 3 columns give (7 + 2) / 3 = 3 rows.
    const int rows = (static_cast<int>(tiles.size()) + columns - 1) / columns;
    Picture sheet;
    // One gap before the first tile and one after each: 3 columns of 180 give 8 + 3 * 188 = 572
    // pixels.
    sheet.width = gap + columns * (width + gap);
    sheet.height = gap + rows * (tileHeight + labelHeight + gap);
    sheet.rgb.assign(static_cast<size_t>(sheet.width) * sheet.height * 3, 255);
    for (size_t k = 0; k < tiles.size(); ++k) {
        const int col = static_cast<int>(k) % columns, row = static_cast<int>(k) / columns;
        // All cells are as high as the tallest tile, so shorter ones leave white below them and
        // the labels of a row line up.
        const int left = gap + col * (width + gap), top = gap + row * (tileHeight + labelHeight + gap);
        const Picture& t = tiles[k];
        for (int y = 0; y < t.height; ++y)
            std::memcpy(&sheet.rgb[(static_cast<size_t>(top + y) * sheet.width + left) * 3],
                        &t.rgb[static_cast<size_t>(y) * t.width * 3], static_cast<size_t>(t.width) * 3);
        std::string name = inputs[k];
        if (const size_t slash = name.find_last_of('/'); slash != std::string::npos)
            name = name.substr(slash + 1);
        // Only a lower-case ".png" is dropped; a file named just ".png" keeps its name, so its
        // label is not empty.
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0) name.resize(name.size() - 4);
        Label(sheet, left + 2, top + tileHeight + 6, name);
    }
    if (!stbi_write_png(out.c_str(), sheet.width, sheet.height, 3, sheet.rgb.data(), sheet.width * 3)) {
        std::fprintf(stderr, "contact-sheet: %s: cannot write the sheet\n", out.c_str());
        return 1;
    }
    std::printf("%s: %zu pictures, %d x %d\n", out.c_str(), tiles.size(), sheet.width, sheet.height);
    return 0;
}
