#pragma once
// Reads gesture template files (XML). Only element start tags count, at any depth and in any
// order, and only these: "Gesture" (attribute "Name", required; the last one wins), "Stroke" (a new
// stroke; the counter starts at -1, so points before the first "Stroke" are on stroke -1) and
// "Point" (attributes "X" and "Y", required, see DecimalText for what counts as a number). Other
// elements and attributes, text, comments and a byte-order mark are ignored.
//
// Names are normalised: cut at the last "~" (Heart~3 -> Heart), then "_" -> " ".
//
// Every failure throws TemplateError naming the source: XML that is not well-formed (including
// more than one root element, text outside the root, a repeated attribute), a "Gesture" without
// "Name", a "Point" without "X" or "Y" or with a value that is not a number. Read/ReadFile also
// refuse a template without points or one that cannot be normalised (PointCloud::IsUsable): such a
// template could never be matched, so loading it is a content error. An empty name is allowed -
// it loads, but it can never be reported (see Recognizer).
#include "platform/recognizer/PointCloud.h"
#include "platform/recognizer/TemplateData.h"

#include <string>
#include <string_view>

namespace engine::recognizer {

class TemplateReader {
public:
    // A template, ready to classify against. sourceName is used in error messages.
    static PointCloud Read(std::string_view xml, const std::string& sourceName);
    static PointCloud ReadFile(const std::string& path);

    // Name and raw points only; no check that they make a usable cloud, none that there are points.
    static TemplateData ReadData(std::string_view xml, const std::string& sourceName);
    static TemplateData ReadDataFile(const std::string& path);

    static std::string NormaliseName(std::string_view storedName);
    // The whole file as bytes; TemplateError naming the path when it cannot be read.
    static std::string ReadFileText(const std::string& path);
};

} // namespace engine::recognizer
