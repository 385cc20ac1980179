/*
 * Keeps the registry of fragment shaders that a copy can use: two built-in ones and those added at
 * run time by Register. Register runs the source through Scan, which reduces it to its top-level
 * declarations, and refuses any source whose uniforms or output a copy could not serve. An
 * accepted shader gets an id that the lookups turn back into its name, float parameters, source
 * and revision. Built-in shaders have no source or revision here.
 */
#include "platform/graphics/model/BlitShader.h"

#include <array>
#include <deque>
#include <stdexcept>
#include <vector>

namespace engine::gfx {

namespace {
constexpr std::array<std::string_view, 0> kCopyParams{};
constexpr std::array<std::string_view, 1> kKawaseParams{"_offset"};
// A registered shader's id is its index in Shaders() plus this, so the first one gets id 2.
// Entries are never removed, which keeps ids stable.
constexpr std::size_t kBuiltIn = 2;

struct Registered {
    std::string name;
    std::string source;
    std::vector<std::string> floats;
    // Must be rebuilt whenever `floats` changes; FloatParams hands out a span over these.
    std::vector<std::string_view> floatViews; // into `floats`
    // 1 after the first registration, one more for each changed source.
    std::uint32_t revision = 0;
};
// A deque keeps entries in place, so names and views handed out stay valid.
std::deque<Registered>& Shaders() {
    // Built on first use, so shaders may be registered during static initialisation.
    static std::deque<Registered> shaders;
    return shaders;
}
// Null for a built-in or unknown id, which callers must handle.
const Registered* Get(BlitShaderId id) {
    const auto i = static_cast<std::size_t>(id);
    if (i < kBuiltIn || i - kBuiltIn >= Shaders().size()) return nullptr;
    return &Shaders()[i - kBuiltIn];
}
} // namespace

std::optional<BlitShaderId> BlitShader::Find(std::string_view name) {
    if (name == "copy") return BlitShaderId::Copy;
    if (name == "kawase") return BlitShaderId::Kawase;
    const auto& all = Shaders();
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i].name == name) return static_cast<BlitShaderId>(kBuiltIn + i);
    return std::nullopt;
}

std::string_view BlitShader::Name(BlitShaderId id) {
    switch (id) {
    case BlitShaderId::Copy:
        return "copy";
    case BlitShaderId::Kawase:
        return "kawase";
    }
    if (const Registered* r = Get(id)) return r->name;
    return "?";
}

std::span<const std::string_view> BlitShader::FloatParams(BlitShaderId id) {
    switch (id) {
    case BlitShaderId::Copy:
        return kCopyParams;
    case BlitShaderId::Kawase:
        return kKawaseParams;
    }
    if (const Registered* r = Get(id)) return r->floatViews;
    return {};
}

namespace {

// The declarations at the top level of a shader, read in one pass over its text: comments, the
// preprocessor's lines and function bodies are skipped, and each statement is kept as its words and marks.
// No regular expression: a long line or comment costs its length and never the stack.
struct Declarations {
    bool versionFirst = false;                        // "#version 300 es" opens the source
    bool unclosedComment = false;                     // a "/*" without its "*/"
    std::vector<std::vector<std::string>> statements; // top-level statements, tokens without the ';'
};

bool IsWordStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool IsWordChar(char c) {
    return IsWordStart(c) || (c >= '0' && c <= '9');
}

// Walks the text once. `depth` tells whether the current character is at the top level; words and
// marks there collect in `statement` until a ';' or a closing brace ends it. A last statement
// without either is dropped.
Declarations Scan(const std::string& src) {
    Declarations d;
    std::vector<std::string> statement;
    int depth = 0; // of { } and ( )
    bool lineStart = true, sawCode = false;
    for (std::size_t i = 0, n = src.size(); i < n;) {
        const char c = src[i];
        if (c == '/' && i + 1 < n && src[i + 1] == '/') {
            // Stops at the newline itself, so the main loop sees it and sets lineStart.
            while (i < n && src[i] != '\n')
                ++i;
            continue;
        }
        if (c == '/' && i + 1 < n && src[i + 1] == '*') {
            const std::size_t end = src.find("*/", i + 2);
            if (end == std::string::npos) {
                d.unclosedComment = true;
                break;
            }
            i = end + 2;
            continue;
        }
        if (c == '\n') {
            lineStart = true;
            ++i;
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
            ++i;
            continue;
        }
        if (c == '#' && lineStart) {
            // A preprocessor line, continued by a backslash at its end.
            std::size_t end = i;
            while (end < n && (src[end] != '\n' || (end > i && src[end - 1] == '\\')))
                ++end;
            // Only the first thing in the source other than comments and space can be the version
            // line; a later #version leaves versionFirst false.
            if (!sawCode) {
                // Exactly the words "#version 300 es", nothing after but space.
                const std::string line = src.substr(i, end - i);
                // 8 is the length of "#version". For "#version 300 es" k goes 8, 9, 12, 13, 15,
                // which is the line's end; any further word leaves k short of it and the line is
                // refused.
                std::size_t k = 8;
                auto skip = [&] {
                    while (k < line.size() && (line[k] == ' ' || line[k] == '\t' || line[k] == '\r'))
                        ++k;
                };
                skip();
                // The order of the && tests matters: on a short line such as "#if" k is already
                // past the end, and compare would throw out_of_range if the first test did not
                // stop it.
                d.versionFirst = line.compare(0, 8, "#version") == 0 && line.compare(k, 3, "300") == 0;
                k += 3;
                skip();
                d.versionFirst = d.versionFirst && line.compare(k, 2, "es") == 0;
                k += 2;
                skip();
                d.versionFirst = d.versionFirst && k >= line.size();
            }
            sawCode = true;
            i = end;
            continue;
        }
        lineStart = false;
        sawCode = true;
        if (IsWordStart(c)) {
            std::size_t end = i;
            while (end < n && IsWordChar(src[end]))
                ++end;
            // Words inside parentheses or braces are dropped: "layout(location = 0) out vec4
            // fragColor;" becomes layout, out, vec4, fragColor.
            if (depth == 0) statement.push_back(src.substr(i, end - i));
            i = end;
            continue;
        }
        if (c == '{' || c == '(') ++depth;
        if ((c == '}' || c == ')') && depth > 0) {
            --depth;
            // A function body or a block at the top ends a statement of its own.
            if (depth == 0 && c == '}') {
                // Marks that a block stood here, so Register can tell a uniform block from a plain
                // declaration: "uniform B { float x; } b;" gives uniform, B, {} and then b.
                if (!statement.empty()) statement.push_back("{}");
                d.statements.push_back(std::move(statement));
                statement.clear();
            }
        } else if (depth == 0) {
            if (c == ';') {
                d.statements.push_back(std::move(statement));
                // A moved-from vector has no promised content, so it is emptied before reuse.
                statement.clear();
            } else {
                statement.emplace_back(1, c);
            }
        }
        ++i;
    }
    return d;
}

bool IsPrecision(const std::string& w) {
    return w == "lowp" || w == "mediump" || w == "highp";
}

} // namespace

// All checks come before the registry is touched, so a refused source leaves an earlier shader of
// that name as it was. Registering a known name again replaces its source under the same id.
BlitShaderId BlitShader::Register(const std::string& name, const std::string& source) {
    // Always throws; the code after each call relies on not being reached.
    auto fail = [&](const std::string& why) { throw std::invalid_argument("shader '" + name + "': " + why); };
    if (name == "copy" || name == "kawase") fail("the name of a built-in shader");
    // Comments would hide or fake declarations; the scan skips them.
    const Declarations d = Scan(source);
    if (d.unclosedComment) fail("has a comment that is never closed (\"/*\" without \"*/\")");
    if (!d.versionFirst) fail("must start with \"#version 300 es\" (GLSL ES 3.00, for GLES 3.0 and WebGL 2)");
    bool mainTex = false, fragColor = false;
    std::vector<std::string> floats;
    for (const auto& st : d.statements) {
        std::size_t k = 0;
        // layout(...) before a qualifier: only its word shows at the top level.
        if (k < st.size() && st[k] == "layout") ++k;
        // Stray semicolons give empty statements.
        if (k >= st.size()) continue;
        const std::string& qualifier = st[k++];
        // Inputs, functions, constants and precision statements need nothing from a copy and pass
        // unchecked.
        if (qualifier != "uniform" && qualifier != "out") continue;
        if (k < st.size() && IsPrecision(st[k])) ++k;
        if (k >= st.size()) continue;
        const std::string& type = st[k++];
        // One or more names, comma separated; anything else (an array, a block) is kept as it is.
        std::vector<std::string> names;
        bool plain = true;
        // "uniform float a, b;" gives two names and stays plain; "uniform float w[4];" meets '['
        // and does not.
        for (; k < st.size(); ++k) {
            if (st[k] == ",") continue;
            if (IsWordStart(st[k][0]) && st[k] != "{}")
                names.push_back(st[k]);
            else
                plain = false;
        }
        if (qualifier == "out") {
            fragColor =
                fragColor || (type == "vec4" && plain && names.size() == 1 && names[0] == "fragColor");
            continue;
        }
        if (!plain || names.empty()) {
            fail("declares a uniform " + type + " (" + (plain ? "" : "an array or block") +
                 "), which nothing sets: a copy sets _MainTex, _MainTex_TexelSize and up to " +
                 std::to_string(MaxFloatParams) + " floats");
        }
        for (const std::string& u : names) {
            if (type == "sampler2D" && u == "_MainTex")
                mainTex = true;
            else if (type == "vec2" && u == "_MainTex_TexelSize")
                continue;
            else if (type == "float")
                floats.push_back(u);
            else
                fail("declares \"uniform " + type + " " + u +
                     "\", which nothing sets: a copy sets sampler2D " +
                     "_MainTex, vec2 _MainTex_TexelSize and up to " + std::to_string(MaxFloatParams) +
                     " floats");
        }
    }
    if (!mainTex) fail("declares no \"uniform sampler2D _MainTex;\" to read the copy's source from");
    if (!fragColor) fail("declares no \"out vec4 fragColor;\"");
    if (floats.size() > MaxFloatParams)
        fail("reads " + std::to_string(floats.size()) + " floats; a copy passes at most " +
             std::to_string(MaxFloatParams));

    auto& all = Shaders();
    Registered* r = nullptr;
    // Built-in names were refused above, so the subtraction cannot go below zero.
    if (auto existing = Find(name)) r = &all[static_cast<std::size_t>(*existing) - kBuiltIn];
    if (!r) {
        // The highest id is 255, which leaves room for 254 registered shaders.
        if (kBuiltIn + all.size() > 255) fail("too many shaders");
        all.emplace_back();
        r = &all.back();
        r->name = name;
    } else if (r->source == source) {
        // Same text again: the revision stays, so a caller comparing revisions sees no change.
        return *Find(name);
    }
    r->source = source;
    r->floats = std::move(floats);
    // The old names are gone by now, so a span or view taken from FloatParams before this call
    // must not be used after it.
    r->floatViews.assign(r->floats.begin(), r->floats.end());
    ++r->revision;
    return *Find(name);
}

const std::string* BlitShader::FragmentSource(BlitShaderId id) {
    const Registered* r = Get(id);
    return r ? &r->source : nullptr;
}

const char* BlitShader::VertexSource() {
    // One triangle that covers the target; uv 0..1 over the visible part.
    return R"(#version 300 es
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";
}

// 0 for built-in and unknown ids; a registered shader has at least 1.
std::uint32_t BlitShader::Revision(BlitShaderId id) {
    const Registered* r = Get(id);
    return r ? r->revision : 0;
}

} // namespace engine::gfx
