#pragma once
// Writes templates in the canonical layout the authoring side uses, one line each:
//   <?xml version="1.0" encoding="utf-8" standalone="yes"?>
//   <Gesture Name = "Heart">
//   <TAB><Stroke>
//   <TAB><TAB><Point X = "12.5" Y = "-3" T = "0" Pressure = "0" />
//   <TAB></Stroke>
//   </Gesture>
// A new stroke starts wherever the stroke id changes from one point to the next. Numbers are the
// shortest text that reads back as the same float, so a written template reads back exactly.
// The name is escaped ("&", "<", ">", '"', tab, line breaks) so that any name gives well-formed XML.
//
// WriteAll writes a file of several drawings of one symbol: a "Gestures" root with one "Gesture" per
// drawing, its strokes and points indented one tab further, each point as <Point X = "1" Y = "2" />.
#include "platform/recognizer/Point.h"
#include "platform/recognizer/TemplateData.h"

#include <span>
#include <string>
#include <string_view>

namespace engine::recognizer {

class TemplateWriter {
public:
    // Throws TemplateError (source "template name") for a name with control characters XML cannot
    // hold, and (source "points") for a coordinate that is not finite.
    static std::string Write(std::string_view name, std::span<const Point> points);
    // Writes next to the target and renames over it, so a failed write never leaves half a file.
    // TemplateError naming the path on failure.
    static void WriteFile(const std::string& path, std::string_view name, std::span<const Point> points);

    // Each drawing under its own stored name (such as "Tape~2"). Throws TemplateError as Write does,
    // and for no drawings or names that do not all read back as one symbol.
    static std::string WriteAll(std::span<const TemplateData> drawings);
    static void WriteAllFile(const std::string& path, std::span<const TemplateData> drawings);
};

} // namespace engine::recognizer
