#include "platform/recognizer/TemplateWriter.h"

#include "platform/recognizer/DecimalText.h"
#include "platform/recognizer/TemplateError.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace engine::recognizer {
namespace {
std::string EscapeAttribute(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\t':
            out += "&#9;";
            break;
        case '\n':
            out += "&#10;";
            break;
        case '\r':
            out += "&#13;";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20)
                throw TemplateError("template name", "contains a control character that XML cannot hold");
            out += c;
        }
    }
    return out;
}
} // namespace

std::string TemplateWriter::Write(std::string_view name, std::span<const Point> points) {
    std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\n";
    out += "<Gesture Name = \"" + EscapeAttribute(name) + "\">\n";
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Point& p = points[i];
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            throw TemplateError("points", "point " + std::to_string(i) + " is not finite");
        if (i == 0 || p.strokeId != points[i - 1].strokeId) {
            if (i != 0) out += "\t</Stroke>\n";
            out += "\t<Stroke>\n";
        }
        out += "\t\t<Point X = \"" + DecimalText::FormatShortest(p.x) + "\" Y = \"" +
               DecimalText::FormatShortest(p.y) + "\" T = \"0\" Pressure = \"0\" />\n";
    }
    if (!points.empty()) out += "\t</Stroke>\n";
    out += "</Gesture>\n";
    return out;
}

void TemplateWriter::WriteFile(const std::string& path, std::string_view name,
                               std::span<const Point> points) {
    const std::string text = Write(name, points);
    const std::string temp = path + ".tmp";
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) throw TemplateError(path, std::string("cannot write the file: ") + std::strerror(errno));
    const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    const bool closed = std::fclose(f) == 0;
    if (!written || !closed) {
        std::remove(temp.c_str());
        throw TemplateError(path, "cannot write the file (disk full?)");
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        const std::string why = std::strerror(errno);
        std::remove(temp.c_str());
        throw TemplateError(path, "cannot replace the file: " + why);
    }
}

} // namespace engine::recognizer
