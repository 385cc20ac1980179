/*
 * Reads a gesture set from a JSON asset or a folder into one list of entries, and answers
 * questions about it by entry index. Load picks the reader and fills paths and settings without
 * opening a template; LoadTemplates then reads the template files, which also gives folder entries
 * their names. EntriesByName builds its lookup from those names, so it comes after LoadTemplates,
 * and AcceptedEntry uses that lookup to judge a result. Bad input is reported as a ToolError whose
 * text says which file, entry or key is at fault.
 */
#include "GestureSet.h"

#include "ToolError.h"

#include "gestures/GestureJudge.h"

#include "platform/recognizer/TemplateError.h"
#include "platform/recognizer/TemplateReader.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

std::string Quote(const std::string& s) {
    return "\"" + s + "\"";
}

const char* TypeName(const json& v) {
    // The library's own type name is "number" for whole and fractional values alike, so whole
    // numbers get their own wording; otherwise a message could read "must be a whole number, not
    // number".
    if (v.is_number_integer() || v.is_number_unsigned()) return "a whole number";
    return v.type_name();
}

float ReadFloat(const json& v, const std::string& where, const std::string& key) {
    if (!v.is_number()) throw ToolError(where + ": " + Quote(key) + " must be a number, not " + TypeName(v));
    const float f = static_cast<float>(v.get<double>());
    // A JSON number can be a valid double and still lie past the largest float, about 3.4e38.
    // Without this check an infinity could reach the score or rectangle fields.
    if (!std::isfinite(f)) throw ToolError(where + ": " + Quote(key) + " is outside the range of a float");
    return f;
}

std::string ReadString(const json& v, const std::string& where, const std::string& key) {
    if (!v.is_string()) throw ToolError(where + ": " + Quote(key) + " must be a string, not " + TypeName(v));
    return v.get<std::string>();
}

// Climbs from the set's own folder and returns the nearest one named "content", or an empty path
// at the top of the file system. It works on the path text: /game/content/sets/a.json is tried as
// /game/content/sets, then /game/content, which matches. Making the path absolute first lets the
// climb go above the working directory.
fs::path FindContentRoot(const fs::path& setFile) {
    std::error_code ec;
    fs::path dir = fs::absolute(setFile, ec).lexically_normal().parent_path();
    for (;;) {
        if (dir.filename() == "content") return dir;
        if (!dir.has_parent_path() || dir.parent_path() == dir) return {};
        dir = dir.parent_path();
    }
}

// The resource path must stay inside the content root.
void CheckResourcePath(const std::string& resource, const std::string& where) {
    if (resource.empty()) throw ToolError(where + ": \"gestureTextAsset\" is empty");
    const fs::path p(resource);
    // On Windows a path with only a drive or only a leading slash does not count as absolute, yet
    // joining it to the content root would drop part of that root, so all three forms are refused.
    if (p.is_absolute() || p.has_root_directory() || p.has_root_name())
        throw ToolError(where + ": \"gestureTextAsset\" " + Quote(resource) +
                        " is absolute; it must be relative to the content root");
    // Whole path components are compared, so "a/../b" is refused while a name that merely contains
    // two dots, such as "Heart..2", passes.
    for (const fs::path& part : p)
        if (part == "..")
            throw ToolError(where + ": \"gestureTextAsset\" " + Quote(resource) +
                            " uses \"..\"; it must stay inside the content root");
}

} // namespace

GestureSet GestureSet::Load(const std::string& path, const std::string& contentRoot) {
    GestureSet set;
    set.path_ = path;
    std::error_code ec;
    // A path that does not exist is not a directory either, so it goes to LoadAsset, where the
    // attempt to read it reports the problem. The content root has no bearing on a folder.
    if (fs::is_directory(path, ec))
        set.LoadFolder();
    else
        set.LoadAsset(contentRoot);
    return set;
}

std::string GestureSet::Describe(std::size_t entry) const {
    std::string s = path_ + ": entry " + std::to_string(entry);
    // An index past the end is allowed and gives just the number. A folder entry is shown by its
    // file name until its template has been read, since it has no name before that.
    if (entry < entries_.size() && !entries_[entry].gestureName.empty())
        s += " " + Quote(entries_[entry].gestureName);
    else if (entry < entries_.size() && entries_[entry].nameFromTemplate)
        s += " (" + entries_[entry].gestureTextAsset + ")";
    return s;
}

// The returned clouds and `owners` run in parallel: templates[k] came from entry owners[k]. An
// entry whose file holds three drawings puts its index there three times. Indices are appended to
// `owners`, so it should start empty.
std::vector<engine::recognizer::PointCloud> GestureSet::LoadTemplates(std::vector<std::size_t>* owners) {
    std::vector<engine::recognizer::PointCloud> templates;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        GestureSetEntry& e = entries_[i];
        std::vector<engine::recognizer::PointCloud> drawings;
        try {
            drawings = engine::recognizer::TemplateReader::ReadAllFile(e.templatePath);
        } catch (const engine::recognizer::TemplateError& error) {
            throw ToolError(Describe(i) + ": " + error.what());
        }
        // Taken before the loop below moves the drawings out. It relies on the file having given
        // at least one drawing.
        if (e.nameFromTemplate) e.gestureName = drawings.front().Name();
        for (auto& d : drawings) {
            templates.push_back(std::move(d));
            if (owners) owners->push_back(i);
        }
    }
    return templates;
}

std::map<std::string, std::size_t> GestureSet::EntriesByName() const {
    std::map<std::string, std::size_t> byName;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        // emplace leaves an existing name alone, so `it` points at the earlier entry, and the
        // message can name both. Folder entries not yet read all have an empty name and would
        // collide here.
        const auto [it, added] = byName.emplace(entries_[i].gestureName, i);
        if (!added)
            throw ToolError(Describe(i) + ": the name is already used by entry " +
                            std::to_string(it->second));
    }
    return byName;
}

int GestureSet::AcceptedEntry(const std::map<std::string, std::size_t>& byName,
                              const engine::recognizer::Result& result) const {
    const auto it = byName.find(result.gestureClass);
    // A class that no entry is named after gives -1, the same answer as a known class whose score
    // or index the judge does not accept; callers cannot tell the two apart.
    if (it == byName.end()) return -1;
    const GestureSetEntry& e = entries_[it->second];
    return GestureJudge::Accepts(GestureJudge::Entry{e.minPassingScore, e.index}, result.score)
               ? static_cast<int>(it->second)
               : -1;
}

void GestureSet::LoadFolder() {
    std::vector<std::string> names;
    std::error_code ec;
    // With `ec` given, a folder that cannot be opened yields an empty loop instead of an
    // exception, and the check after the loop reports it.
    for (const fs::directory_entry& e : fs::directory_iterator(path_, ec)) {
        const std::string name = e.path().filename().string();
        // The length test leaves out a file called just ".xml". The ending is matched by case, and
        // subfolders are not entered.
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".xml") == 0 && !e.is_directory())
            names.push_back(name);
    }
    if (ec) throw ToolError(path_ + ": cannot list the folder: " + ec.message());
    // Directory listings come in no fixed order; sorting keeps entry numbers the same from run to
    // run. By bytes, "B.xml" comes before "a.xml".
    std::sort(names.begin(), names.end()); // std::string compares bytes
    for (const std::string& name : names) {
        GestureSetEntry entry;
        entry.gestureTextAsset = name;
        entry.templatePath = (fs::path(path_) / name).string();
        entry.nameFromTemplate = true;
        entries_.push_back(std::move(entry));
    }
}

void GestureSet::LoadAsset(const std::string& contentRootGiven) {
    std::string text;
    try {
        text = engine::recognizer::TemplateReader::ReadFileText(path_);
    } catch (const engine::recognizer::TemplateError& e) {
        throw ToolError(e.what());
    }
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::parse_error& e) {
        throw ToolError(path_ + ": not a valid JSON gesture set: " + e.what());
    }
    if (!doc.is_object()) throw ToolError(path_ + ": a gesture set must be a JSON object");

    // May stay empty here. That becomes an error only when an entry needs a path, so a set without
    // entries loads from anywhere.
    fs::path root = contentRootGiven.empty() ? FindContentRoot(path_) : fs::path(contentRootGiven);

    // The library keeps object keys sorted, so they are visited alphabetically and not as written
    // in the file. With several mistakes in one set, the first one in that order is the one
    // reported.
    for (const auto& [key, value] : doc.items()) {
        if (key == "gestureDatas") {
            if (!value.is_array())
                throw ToolError(path_ + ": \"gestureDatas\" must be an array, not " + TypeName(value));
            for (std::size_t i = 0; i < value.size(); ++i) {
                const json& item = value[i];
                const std::string where = path_ + ": entry " + std::to_string(i);
                if (!item.is_object()) throw ToolError(where + ": must be an object, not " + TypeName(item));
                GestureSetEntry entry;
                bool hasName = false;
                bool hasAsset = false;
                for (const auto& [k, v] : item.items()) {
                    if (k == "gestureName") {
                        entry.gestureName = ReadString(v, where, k);
                        hasName = true;
                    } else if (k == "gestureTextAsset") {
                        entry.gestureTextAsset = ReadString(v, where, k);
                        hasAsset = true;
                    } else if (k == "minPassingScore") {
                        entry.minPassingScore = ReadFloat(v, where, k);
                        // Both ends of the range are allowed. The test is written as a negated
                        // "inside", which would also refuse a value that compares false with
                        // everything.
                        if (!(entry.minPassingScore >= 0.0f && entry.minPassingScore <= 1.0f))
                            throw ToolError(where + ": \"minPassingScore\" is " + v.dump() +
                                            ", outside 0 to 1");
                    } else if (k == "index") {
                        // A value written as 3.0 is a floating-point number to the parser and is
                        // refused; 3 passes.
                        if (!v.is_number_integer() && !v.is_number_unsigned())
                            throw ToolError(where + ": \"index\" must be a whole number, not " + v.dump());
                        const auto n = v.get<long long>();
                        // An unsigned value too big for long long turns negative in the
                        // conversion: 18446744073709551615 becomes -1 and would pass the first two
                        // tests. The last test looks at the unsigned value itself and catches it.
                        if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max() ||
                            (v.is_number_unsigned() && v.get<unsigned long long>() > 0x7fffffffULL))
                            throw ToolError(where + ": \"index\" " + v.dump() +
                                            " is outside the 32-bit range");
                        entry.index = static_cast<int>(n);
                    } else {
                        // Refusing unknown keys means a misspelt optional key is noticed;
                        // otherwise the entry would quietly keep its default.
                        throw ToolError(where + ": unknown key " + Quote(k));
                    }
                }
                const std::string named = hasName ? where + " " + Quote(entry.gestureName) : where;
                if (!hasName) throw ToolError(where + ": \"gestureName\" is missing (it has no default)");
                if (!hasAsset)
                    throw ToolError(named + ": \"gestureTextAsset\" is missing (it has no default)");
                CheckResourcePath(entry.gestureTextAsset, named);
                if (root.empty())
                    throw ToolError(path_ +
                                    ": cannot find the content root (no folder named \"content\" above "
                                    "the set); give it with --content DIR");
                // The extension is appended to the text instead of replacing one, so a resource
                // "Heart.v2" becomes "Heart.v2.xml". Whether the file exists is not checked until
                // its template is read.
                entry.templatePath = (root / (entry.gestureTextAsset + ".xml")).string();
                entries_.push_back(std::move(entry));
            }
        } else if (key == "useCustomDrawArea") {
            if (!value.is_boolean())
                throw ToolError(path_ + ": \"useCustomDrawArea\" must be true or false, not " +
                                TypeName(value));
            useCustomDrawArea_ = value.get<bool>();
        } else if (key == "customRectSize") {
            const std::string where = path_ + ": \"customRectSize\"";
            if (!value.is_object()) throw ToolError(where + " must be an object, not " + TypeName(value));
            for (const auto& [k, v] : value.items()) {
                if (k == "x")
                    customRectSize_.x = ReadFloat(v, where, k);
                else if (k == "y")
                    customRectSize_.y = ReadFloat(v, where, k);
                else if (k == "width")
                    customRectSize_.width = ReadFloat(v, where, k);
                else if (k == "height")
                    customRectSize_.height = ReadFloat(v, where, k);
                else
                    throw ToolError(where + ": unknown key " + Quote(k));
            }
        } else {
            throw ToolError(path_ + ": unknown key " + Quote(key));
        }
    }
}
