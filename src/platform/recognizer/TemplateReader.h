#pragma once
// Reads gesture template files (XML). Only element start tags count, at any depth and in any
// order, and only these: "Gesture" (attribute "Name", required; the last one wins), "Stroke" (a new
// stroke; the counter starts at -1, so points before the first "Stroke" are on stroke -1) and
// "Point" (attributes "X" and "Y", required, see DecimalText for what counts as a number). Other
// elements and attributes, text, comments and a byte-order mark are ignored.
//
// Names are normalised: cut at the last "~" (Heart~3 -> Heart), then "_" -> " ".
//
// A file whose root element is "Gestures" holds several drawings of one symbol, so a set can know
// the ways different players draw it: each "Gesture" element in it is one drawing, with the strokes
// and points inside it and its own stroke numbers (from -1 again). Every drawing must carry the same
// normalised name; a "Gesture" inside another, or a "Stroke" or "Point" outside every "Gesture", is
// an error. Any other root holds one drawing, read as above. ReadAll gives every drawing; Read and
// ReadData give the first (the one a symbol picture shows), having checked the whole file.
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
#include <vector>

namespace engine::recognizer {

class TemplateReader {
public:
    static constexpr const char* SeveralDrawingsRoot = "Gestures";

    // Every drawing of the file, in document order (one unless the root is "Gestures"); each usable.
    static std::vector<PointCloud> ReadAll(std::string_view xml, const std::string& sourceName);
    static std::vector<PointCloud> ReadAllFile(const std::string& path);
    // Names and raw points of every drawing, with no check that they make usable clouds.
    static std::vector<TemplateData> ReadAllData(std::string_view xml, const std::string& sourceName);
    static std::vector<TemplateData> ReadAllDataFile(const std::string& path);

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
