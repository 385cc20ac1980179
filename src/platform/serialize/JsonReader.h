#pragma once
// JsonReader: how every content loader reads JSON (scenes, templates, data assets, animator controllers,
// the build list, settings). The parse never recurses on the input and refuses, as a ContentError that
// names the file and the field:
//   - nesting deeper than kMaxJsonDepth arrays/objects (content needs far less; a deeper file is damage),
//   - a key given twice in one object (the second would silently win),
//   - a number that is not finite (1e400 reads as infinity),
//   - an integer outside the signed 64-bit range (18446744073709551615 would read back as -1).
// Values quoted in messages are cut to a readable length.
// This header and SceneFile.h are where JSON shows: loaders and tests include them, no component or asset
// header does; those see a value through ContentValue (ValueOf and JsonOf turn one into the other).
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/core/ContentError.h"
#include "platform/core/Text.h"
#include "platform/core/TextFile.h"
#include "platform/serialize/ContentValue.h"

namespace engine {

constexpr int kMaxJsonDepth = 100;

// What ParseJson and ReadJsonFile throw: what() is "<file>: <detail>".
class JsonError : public ContentError {
public:
    JsonError(const std::string& file, const std::string& detail) : ContentError(file, detail) {}
    const std::string& detail() const { return Problem(); }
};

// Parses `text`; `file` names it in errors.
nlohmann::json ParseJson(std::string_view text, const std::string& file);
// Reads and parses a file; a missing file, a folder or an unreadable file is a ContentError naming it.
nlohmann::json ReadJsonFile(const std::string& fullPath);
// Parsed JSON of content/<relative>, or nullopt if there is no such file.
std::optional<nlohmann::json> ReadJsonIfExists(const std::string& relative);

inline ContentValue ValueOf(const nlohmann::json& j) {
    return ContentValue(&j);
}
inline const nlohmann::json& JsonOf(const ContentValue& v) {
    return *static_cast<const nlohmann::json*>(v.raw());
}
inline ContentDocument KeepJson(nlohmann::json j) {
    auto document = std::make_shared<const nlohmann::json>(std::move(j));
    const ContentValue root = ValueOf(*document);
    return ContentDocument(std::move(document), root);
}

} // namespace engine
