/*
 * Builds the whole XML text in memory and only then touches the disk. Write and WriteAll share
 * AppendGesture for the elements, and their file variants hand the finished text to WriteText, so
 * a bad name or coordinate throws before any file is opened. The root name and the name rule come
 * from TemplateReader, which keeps both sides in step.
 */
#include "platform/recognizer/TemplateWriter.h"

#include "platform/recognizer/DecimalText.h"
#include "platform/recognizer/TemplateError.h"
#include "platform/recognizer/TemplateReader.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace engine::recognizer {
namespace {
// Tabs and line breaks become character references because an XML parser turns raw ones in an
// attribute value into spaces. An apostrophe may stay, as values are written in double quotes.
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
            // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative
            // there and be refused as a control character.
            if (static_cast<unsigned char>(c) < 0x20)
                throw TemplateError("template name", "contains a control character that XML cannot hold");
            out += c;
        }
    }
    return out;
}

constexpr const char* Declaration = "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\n";

// One "Gesture" element, `indent` tabs in. The canonical layout writes "T" and "Pressure" as "0" on
// every point; a file of several drawings leaves them out, as nothing reads them.
void AppendGesture(std::string& out, std::string_view name, std::span<const Point> points,
                   const std::string& indent, bool zeroTimeAndPressure) {
    out += indent + "<Gesture Name = \"" + EscapeAttribute(name) + "\">\n";
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Point& p = points[i];
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            throw TemplateError("points", "point " + std::to_string(i) + " is not finite");
        // Only a change of id matters, and the ids themselves are not written. Ids 5, 5, 9 give
        // two strokes, which read back as 0, 0, 1; ids 0, 1, 0 give three.
        if (i == 0 || p.strokeId != points[i - 1].strokeId) {
            if (i != 0) out += indent + "\t</Stroke>\n";
            out += indent + "\t<Stroke>\n";
        }
        out += indent + "\t\t<Point X = \"" + DecimalText::FormatShortest(p.x) + "\" Y = \"" +
               DecimalText::FormatShortest(p.y) +
               (zeroTimeAndPressure ? "\" T = \"0\" Pressure = \"0\" />\n" : "\" />\n");
    }
    // Without points no stroke was opened, so there is none to close.
    if (!points.empty()) out += indent + "\t</Stroke>\n";
    out += indent + "</Gesture>\n";
}

void WriteText(const std::string& path, const std::string& text) {
    // A temporary file in the same folder keeps the rename within one file system.
    const std::string temp = path + ".tmp";
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) throw TemplateError(path, std::string("cannot write the file: ") + std::strerror(errno));
    const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // Closed even after a short write, and its result is checked because buffered bytes may reach
    // the disk only now.
    const bool closed = std::fclose(f) == 0;
    if (!written || !closed) {
        std::remove(temp.c_str());
        throw TemplateError(path, "cannot write the file (disk full?)");
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        // Copied before the remove, which may change errno.
        const std::string why = std::strerror(errno);
        std::remove(temp.c_str());
        throw TemplateError(path, "cannot replace the file: " + why);
    }
}

} // namespace

std::string TemplateWriter::Write(std::string_view name, std::span<const Point> points) {
    std::string out = Declaration;
    AppendGesture(out, name, points, "", true);
    return out;
}

void TemplateWriter::WriteFile(const std::string& path, std::string_view name,
                               std::span<const Point> points) {
    WriteText(path, Write(name, points));
}

std::string TemplateWriter::WriteAll(std::span<const TemplateData> drawings) {
    // The reader refuses a several-drawings root with nothing in it, so such a file is not
    // written.
    if (drawings.empty()) throw TemplateError("drawings", "a file of several drawings needs at least one");
    const std::string symbol = TemplateReader::NormaliseName(drawings.front().name);
    std::string out = Declaration;
    out += std::string("<") + TemplateReader::SeveralDrawingsRoot + ">\n";
    for (std::size_t i = 0; i < drawings.size(); ++i) {
        // Compared by normalised name but written with the stored one, so "Tape~1" and "Tape~2"
        // pass and keep their suffixes.
        if (TemplateReader::NormaliseName(drawings[i].name) != symbol)
            throw TemplateError("drawings", "drawing " + std::to_string(i + 1) + " \"" + drawings[i].name +
                                                "\" is not a drawing of \"" + symbol + "\"");
        AppendGesture(out, drawings[i].name, drawings[i].points, "\t", false);
    }
    out += std::string("</") + TemplateReader::SeveralDrawingsRoot + ">\n";
    return out;
}

void TemplateWriter::WriteAllFile(const std::string& path, std::span<const TemplateData> drawings) {
    WriteText(path, WriteAll(drawings));
}

} // namespace engine::recognizer
