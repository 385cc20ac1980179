#pragma once
// Strict reading of one JSON object of an animator controller file. Every key must be known,
// every value must have the right type; anything else throws an AnimationError naming the file
// and the entry. Never a silent default for a value that is present but wrong.
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class AnimationJsonObject {
public:
    // Throws unless `value` is an object.
    AnimationJsonObject(const nlohmann::json& value, std::string file, std::string entry);

    const std::string& File() const { return file_; }
    const std::string& Entry() const { return entry_; }
    const nlohmann::json& Json() const { return json_; }

    // Throws on the first key that is not in `allowed`.
    void AllowKeys(std::initializer_list<std::string_view> allowed) const;
    bool Has(std::string_view key) const;

    std::string RequiredString(std::string_view key) const;
    std::optional<std::string> OptionalString(std::string_view key) const;
    double RequiredNumber(std::string_view key) const;
    double Number(std::string_view key, double fallback) const;
    // A number that a 32-bit float holds (beyond +-3.4e38 it is refused, not turned into infinity).
    float RequiredFloat(std::string_view key) const;
    float Float(std::string_view key, float fallback) const;
    // The same check for a value inside an array or other entry: `what` names it in the error.
    float ToFloat(const nlohmann::json& value, std::string_view key) const;
    int Integer(std::string_view key, int fallback) const;
    bool Bool(std::string_view key, bool fallback) const;
    // An optional array; absent means empty. Returns nullptr when absent.
    const nlohmann::json* OptionalArray(std::string_view key) const;
    const nlohmann::json& RequiredArray(std::string_view key) const;
    const nlohmann::json& Required(std::string_view key) const;

    // The entry of a child, e.g. Child("states", 2, "Speech1") -> "<entry> / states[2] 'Speech1'".
    std::string ChildEntry(std::string_view key, std::size_t index, std::string_view name = {}) const;

    [[noreturn]] void Fail(const std::string& message) const;
    [[noreturn]] void FailAt(std::string_view key, const std::string& message) const;

    // The JSON type as an author reads it ("number", "string", ...).
    static std::string TypeName(const nlohmann::json& value);

private:
    const nlohmann::json& json_;
    std::string file_;
    std::string entry_;
};

} // namespace engine
