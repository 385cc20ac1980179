/*
 * Turns gesture XML into drawings with raw points, or into clouds ready for matching. Every
 * reading entry point ends in ReadAllData, which lets pugixml parse the text, applies the stricter
 * checks pugixml leaves out, and then walks the tree once in document order to collect names and
 * points. ReadAll builds clouds from that result and refuses unusable ones. The walk relies on the
 * checks before it: it expects exactly one root element. The file variants only load the bytes and
 * pass the path on as the source name for errors.
 */
#include "platform/recognizer/TemplateReader.h"

#include "platform/recognizer/DecimalText.h"
#include "platform/recognizer/TemplateError.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine::recognizer {
namespace {

std::string LineOf(std::string_view text, std::ptrdiff_t offset) {
    if (offset < 0 || static_cast<std::size_t>(offset) > text.size()) return "";
    const auto line = 1 + std::count(text.begin(), text.begin() + offset, '\n');
    return "line " + std::to_string(line) + ": ";
}

// An empty string counts as blank. The four characters tested are the ones XML itself defines as
// white space.
bool IsBlank(const char* s) {
    for (; *s; ++s)
        if (*s != ' ' && *s != '\t' && *s != '\r' && *s != '\n') return false;
    return true;
}

// pugixml checks tags and nesting; these are the remaining well-formedness rules a template could
// plausibly break.
void CheckDocumentLevel(const pugi::xml_document& doc, std::string_view xml, const std::string& source) {
    // The parse uses parse_fragment, under which pugixml accepts a document with no root element
    // and keeps text at the top level. These rules therefore have to be enforced here.
    int roots = 0;
    for (pugi::xml_node n : doc.children()) {
        if (n.type() == pugi::node_element) {
            // Throwing at the second element, not after the loop, makes the reported line that of
            // the extra root.
            if (++roots == 2)
                throw TemplateError(source, LineOf(xml, n.offset_debug()) +
                                                "not well-formed XML: a second root element <" + n.name() +
                                                ">");
        } else if ((n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) && !IsBlank(n.value())) {
            throw TemplateError(source, LineOf(xml, n.offset_debug()) +
                                            "not well-formed XML: text outside the root element");
        }
    }
    // There is no element to take an offset from, so this message carries no line.
    if (roots == 0) throw TemplateError(source, "not well-formed XML: no root element");
}

// pugixml leaves an unknown entity reference as it is and takes a raw '<' inside an attribute value; both
// break well-formedness, so the text is scanned for them before it is parsed. Comments, CDATA sections,
// processing instructions and the document type are skipped as the parser skips them.
void CheckCharacterData(std::string_view xml, const std::string& source) {
    // Always throws, so code after a call to it runs only when the check passed.
    auto fail = [&](std::size_t at, const std::string& what) {
        throw TemplateError(source,
                            LineOf(xml, static_cast<std::ptrdiff_t>(at)) + "not well-formed XML: " + what);
    };
    // Gives the index just after the terminator, or the text size when there is none, which ends
    // the main loop. Callers start the search behind the opener so that its own characters cannot
    // close it: in "<!-->" the search begins at the ">" and finds no "-->".
    auto skipPast = [&](std::size_t from, std::string_view end) {
        const std::size_t e = xml.find(end, from);
        return e == std::string_view::npos ? xml.size() : e + end.size();
    };
    // `at` is the index of the '&'. For "&amp;" the semicolon is 4 further on and the name is the
    // 3 characters between. A semicolon more than 12 characters away is taken as unrelated text,
    // which leaves the name empty and gives the "starts no entity" message; "&;" ends the same
    // way.
    auto checkEntity = [&](std::size_t at) {
        const std::size_t semi = xml.find(';', at);
        const std::string_view name = semi == std::string_view::npos || semi - at > 12
                                          ? std::string_view()
                                          : xml.substr(at + 1, semi - at - 1);
        // False for an empty string, so a reference without digits is refused.
        auto all = [](std::string_view d, const char* set) {
            return !d.empty() && d.find_first_not_of(set) == d.npos;
        };
        // Only the five predefined names and numeric references pass; an entity declared in the
        // file's own document type is refused too. "&#x41;" fails the decimal test because of the
        // "x" and passes the hexadecimal one with "41".
        const bool ok = name == "amp" || name == "lt" || name == "gt" || name == "quot" || name == "apos" ||
                        (name.size() > 1 && name[0] == '#' && all(name.substr(1), "0123456789")) ||
                        (name.size() > 2 && name[0] == '#' && name[1] == 'x' &&
                         all(name.substr(2), "0123456789abcdefABCDEF"));
        if (!ok)
            fail(at, name.empty() ? std::string("a '&' that starts no entity (write &amp;)")
                                  : "undefined entity '&" + std::string(name.substr(0, 12)) + ";'");
    };
    std::size_t i = 0;
    while (i < xml.size()) {
        const char c = xml[i];
        if (c == '&') {
            checkEntity(i);
            // One step is enough: the rest of the entity is then passed over as ordinary text.
            ++i;
        } else if (c != '<') {
            ++i;
        } else if (xml.compare(i, 4, "<!--") == 0) {
            // The order of these tests matters. Comments and CDATA sections also begin with "<!",
            // so they must be recognised before the document type branch.
            i = skipPast(i + 4, "-->");
        } else if (xml.compare(i, 9, "<![CDATA[") == 0) {
            i = skipPast(i + 9, "]]>");
        } else if (xml.compare(i, 2, "<?") == 0) {
            i = skipPast(i + 2, "?>");
        } else if (xml.compare(i, 2, "<!") == 0) {
            int depth = 0; // the document type, with its internal subset in [...]
            // A '>' inside the brackets closes only an inner declaration. In "<!DOCTYPE g
            // [<!ELEMENT g ANY>]>" the first '>' is met at depth 1 and passed over, the second at
            // depth 0 ends the skip.
            for (++i; i < xml.size(); ++i) {
                if (xml[i] == '[')
                    ++depth;
                else if (xml[i] == ']')
                    --depth;
                else if (xml[i] == '>' && depth <= 0)
                    break;
            }
            ++i;
        } else {
            // A tag: attribute values are quoted; in them '<' is never allowed and '&' starts an entity.
            for (++i; i < xml.size() && xml[i] != '>'; ++i) {
                if (xml[i] != '"' && xml[i] != '\'') continue;
                const char quote = xml[i];
                // Only the quote that opened the value closes it, so "it's" in double quotes is
                // one value. A '>' in a value is consumed here and does not end the tag.
                for (++i; i < xml.size() && xml[i] != quote; ++i) {
                    if (xml[i] == '<') fail(i, "a raw '<' in an attribute value (write &lt;)");
                    if (xml[i] == '&') checkEntity(i);
                }
            }
            ++i;
        }
    }
}

// Compares each attribute with those after it. Names are case-sensitive, so "X" and "x" are two
// different attributes.
void CheckAttributesUnique(pugi::xml_node element, std::string_view xml, const std::string& source) {
    for (pugi::xml_attribute a : element.attributes())
        for (pugi::xml_attribute b = a.next_attribute(); b; b = b.next_attribute())
            if (std::strcmp(a.name(), b.name()) == 0)
                throw TemplateError(source, LineOf(xml, element.offset_debug()) +
                                                "not well-formed XML: attribute \"" + a.name() +
                                                "\" repeated on <" + element.name() + ">");
}

// Separates a missing attribute from one whose text is not a number. An attribute that is present
// but empty counts as present and goes to the number parser, whose problem text completes the
// "which ..." part of the message.
float Coordinate(pugi::xml_node point, const char* name, std::string_view xml, const std::string& source) {
    const pugi::xml_attribute a = point.attribute(name);
    if (!a)
        throw TemplateError(source, LineOf(xml, point.offset_debug()) + "\"Point\" without \"" + name + "\"");
    std::string problem;
    const std::optional<float> v = DecimalText::ParseFloat(a.value(), &problem);
    if (!v)
        throw TemplateError(source, LineOf(xml, point.offset_debug()) + "\"Point\" has \"" + name +
                                        "\" = \"" + a.value() + "\", which " + problem);
    return *v;
}

// Next node in document order (start tags in the order they appear), without recursion so a deeply
// nested file cannot exhaust the stack.
pugi::xml_node NextInDocumentOrder(pugi::xml_node n) {
    // Goes to the first child, else to the next sibling, else to the sibling of the nearest
    // ancestor that has one. In <r><a><b/></a><c/></r> the node after b is c, reached by climbing
    // to a. After the last node the climb runs out of parents and an empty node ends the caller's
    // loop.
    if (n.first_child()) return n.first_child();
    while (n && !n.next_sibling())
        n = n.parent();
    return n ? n.next_sibling() : pugi::xml_node();
}

// The nearest "Gesture" element around n, or none.
pugi::xml_node EnclosingGesture(pugi::xml_node n) {
    // Starts at the parent, so a "Gesture" is never its own owner. Elements of other names may lie
    // in between.
    for (pugi::xml_node p = n.parent(); p; p = p.parent())
        if (p.type() == pugi::node_element && std::string_view(p.name()) == "Gesture") return p;
    return {};
}

} // namespace

// Only the last tilde cuts: "Half_Moon~a~2" becomes "Half Moon~a". A name that starts with its
// only tilde, such as "~3", becomes empty.
std::string TemplateReader::NormaliseName(std::string_view storedName) {
    std::string name(storedName);
    if (const auto tilde = name.rfind('~'); tilde != std::string::npos) name.erase(tilde);
    std::replace(name.begin(), name.end(), '_', ' ');
    return name;
}

std::vector<TemplateData> TemplateReader::ReadAllData(std::string_view xml, const std::string& sourceName) {
    pugi::xml_document doc;
    // load_buffer works on its own copy, so xml stays unchanged for the scan and the line counts
    // below. The default flags expand escapes, so attribute values arrive with "&amp;" already
    // turned into "&".
    const pugi::xml_parse_result parsed = doc.load_buffer(
        xml.data(), xml.size(), pugi::parse_default | pugi::parse_fragment, pugi::encoding_auto);
    if (!parsed)
        throw TemplateError(sourceName,
                            LineOf(xml, parsed.offset) + "not well-formed XML: " + parsed.description());
    CheckCharacterData(xml, sourceName);
    CheckDocumentLevel(doc, xml, sourceName);

    // CheckDocumentLevel has made sure there is exactly one element at this level, so the loop
    // cannot pick between several.
    pugi::xml_node root;
    for (pugi::xml_node n : doc.children())
        if (n.type() == pugi::node_element) root = n;
    const bool several = std::string_view(root.name()) == SeveralDrawingsRoot;

    std::vector<TemplateData> drawings;
    // A single-drawing file gets its drawing up front, so points that come before a "Gesture", or
    // without one, still have a place to go. With several drawings the list starts empty and each
    // "Gesture" adds its own.
    if (!several) drawings.emplace_back();
    int strokeId = -1;
    for (pugi::xml_node n = doc.first_child(); n; n = NextInDocumentOrder(n)) {
        if (n.type() != pugi::node_element) continue;
        // Done before the tag filter, so a repeated attribute is an error even on elements that
        // are otherwise ignored.
        CheckAttributesUnique(n, xml, sourceName);
        const std::string_view tag = n.name();
        if (tag != "Gesture" && tag != "Stroke" && tag != "Point") continue;
        const std::string at = LineOf(xml, n.offset_debug());
        if (several) {
            // In a file of several drawings each "Gesture" is one drawing, and strokes and points belong to
            // the "Gesture" around them; one inside another, or a point outside every one, has no drawing.
            const pugi::xml_node owner = EnclosingGesture(n);
            if (tag == "Gesture" && owner)
                throw TemplateError(sourceName, at + "a \"Gesture\" inside another \"Gesture\"; in a file of "
                                                     "several drawings each \"Gesture\" is one drawing");
            if (tag != "Gesture" && !owner)
                throw TemplateError(sourceName, at + "a \"" + std::string(tag) +
                                                    "\" outside every \"Gesture\"; in a file of several "
                                                    "drawings it belongs to no drawing");
        }
        if (tag == "Gesture") {
            const pugi::xml_attribute name = n.attribute("Name");
            if (!name) throw TemplateError(sourceName, at + "\"Gesture\" without \"Name\"");
            // With a single drawing a further "Gesture" only replaces the name; points gathered so
            // far stay and stroke numbers run on.
            if (several) {
                drawings.emplace_back();
                strokeId = -1;
            }
            drawings.back().name = NormaliseName(name.value());
            // Names are compared after normalising, so "Tape~1" and "Tape~2" belong together.
            if (several && drawings.size() > 1 && drawings.back().name != drawings.front().name)
                throw TemplateError(sourceName, at + "drawing " + std::to_string(drawings.size()) +
                                                    " is named \"" + drawings.back().name +
                                                    "\" but drawing 1 \"" + drawings.front().name +
                                                    "\"; a file of several drawings holds one symbol");
        } else if (tag == "Stroke") {
            // Only start tags count: an empty stroke uses up a number, and points after a closing
            // tag stay on the stroke that was opened last.
            ++strokeId;
        } else {
            const float x = Coordinate(n, "X", xml, sourceName);
            const float y = Coordinate(n, "Y", xml, sourceName);
            drawings.back().points.push_back({x, y, strokeId});
        }
    }
    // Can only happen under the several-drawings root, as the other case starts with one entry.
    if (drawings.empty())
        throw TemplateError(sourceName, LineOf(xml, root.offset_debug()) + "\"" + SeveralDrawingsRoot +
                                            "\" holds no drawing (no \"Gesture\" element)");
    return drawings;
}

// ReadAllData throws rather than return an empty list, so front() always exists.
TemplateData TemplateReader::ReadData(std::string_view xml, const std::string& sourceName) {
    return std::move(ReadAllData(xml, sourceName).front());
}

std::vector<PointCloud> TemplateReader::ReadAll(std::string_view xml, const std::string& sourceName) {
    std::vector<TemplateData> drawings = ReadAllData(xml, sourceName);
    std::vector<PointCloud> clouds;
    clouds.reserve(drawings.size());
    for (std::size_t i = 0; i < drawings.size(); ++i) {
        // Drawings are numbered from 1, and only when there is more than one to tell apart.
        const std::string which = drawings.size() > 1 ? "drawing " + std::to_string(i + 1) + ": " : "";
        // Tested before the cloud is built, so that a template without points gets its own
        // message.
        if (drawings[i].points.empty())
            throw TemplateError(sourceName, which + "the template has no \"Point\" elements");
        clouds.emplace_back(std::move(drawings[i].name), drawings[i].points);
        if (!clouds.back().IsUsable())
            throw TemplateError(sourceName,
                                which + "the template cannot be normalised: it needs two points at different "
                                        "places on one stroke (and coordinates whose span fits a float)");
    }
    return clouds;
}

// A bad later drawing makes this throw as well, although only the first is returned.
PointCloud TemplateReader::Read(std::string_view xml, const std::string& sourceName) {
    return std::move(ReadAll(xml, sourceName).front());
}

std::string TemplateReader::ReadFileText(const std::string& path) {
    // With the error code a failed lookup does not throw; the open below then reports the problem.
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec))
        throw TemplateError(path, "is a folder, not a template file");
    // Binary mode keeps line endings as stored. An empty file comes back as an empty string and is
    // refused later for having no root element.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw TemplateError(path, std::string("cannot open the file: ") + std::strerror(errno));
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) throw TemplateError(path, "cannot read the file");
    return std::move(text).str();
}

TemplateData TemplateReader::ReadDataFile(const std::string& path) {
    return ReadData(ReadFileText(path), path);
}

std::vector<TemplateData> TemplateReader::ReadAllDataFile(const std::string& path) {
    return ReadAllData(ReadFileText(path), path);
}

std::vector<PointCloud> TemplateReader::ReadAllFile(const std::string& path) {
    return ReadAll(ReadFileText(path), path);
}

PointCloud TemplateReader::ReadFile(const std::string& path) {
    return Read(ReadFileText(path), path);
}

} // namespace engine::recognizer
