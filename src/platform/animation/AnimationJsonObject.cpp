/*
 * Reads one JSON object key by key and turns the first mismatch into an AnimationError carrying
 * the file and entry path. The typed readers fetch their value through Required, and their
 * complaints go through FailAt to Fail, the place that throws. Readers with a fallback use it when
 * the key is absent, so a key that is present with null still meets the type check and is refused.
 * The object holds a reference to the JSON value, so the parsed document must outlive it.
 */
#include "platform/animation/AnimationJsonObject.h"

#include "platform/animation/AnimationError.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

namespace engine {

AnimationJsonObject::AnimationJsonObject(const nlohmann::json& value, std::string file, std::string entry)
    : json_(value), file_(std::move(file)), entry_(std::move(entry)) {
    // The initializer list has already set file_ and entry_, so the error can name the place even
    // though construction fails here.
    if (!json_.is_object()) Fail("must be an object, got " + TypeName(json_));
}

void AnimationJsonObject::AllowKeys(std::initializer_list<std::string_view> allowed) const {
    for (auto it = json_.begin(); it != json_.end(); ++it) {
        bool known = false;
        for (std::string_view a : allowed)
            known = known || it.key() == a;
        if (!known) {
            std::string list;
            // The list is built just for the error message; allowed keys "name" and "type" read
            // "name, type".
            for (std::string_view a : allowed)
                list += (list.empty() ? "" : ", ") + std::string(a);
            Fail("unknown key '" + it.key() + "' (expected one of: " + list + ")");
        }
    }
}

bool AnimationJsonObject::Has(std::string_view key) const {
    return json_.contains(key);
}

const nlohmann::json& AnimationJsonObject::Required(std::string_view key) const {
    auto it = json_.find(key);
    // A key whose value is null is still found, so it passes here and is refused by the caller's
    // type check instead.
    if (it == json_.end()) Fail("missing key '" + std::string(key) + "'");
    return *it;
}

std::string AnimationJsonObject::RequiredString(std::string_view key) const {
    const nlohmann::json& v = Required(key);
    if (!v.is_string()) FailAt(key, "must be a string, got " + TypeName(v));
    return v.get<std::string>();
}

std::optional<std::string> AnimationJsonObject::OptionalString(std::string_view key) const {
    if (!Has(key)) return std::nullopt;
    return RequiredString(key);
}

double AnimationJsonObject::RequiredNumber(std::string_view key) const {
    const nlohmann::json& v = Required(key);
    if (!v.is_number()) FailAt(key, "must be a number, got " + TypeName(v));
    double d = v.get<double>();
    if (!std::isfinite(d)) FailAt(key, "must be a finite number");
    return d;
}

double AnimationJsonObject::Number(std::string_view key, double fallback) const {
    return Has(key) ? RequiredNumber(key) : fallback;
}

float AnimationJsonObject::ToFloat(const nlohmann::json& v, std::string_view key) const {
    if (!v.is_number()) FailAt(key, "must be a number, got " + TypeName(v));
    const double d = v.get<double>();
    // The limit is tested on the double, before narrowing: 1e39 is finite as a double but larger
    // than the float maximum, and converting it first would be undefined behaviour.
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
        FailAt(key, "must be a number a 32-bit float holds (at most 3.4e38 either way)");
    return static_cast<float>(d);
}

float AnimationJsonObject::RequiredFloat(std::string_view key) const {
    return ToFloat(Required(key), key);
}

float AnimationJsonObject::Float(std::string_view key, float fallback) const {
    return Has(key) ? RequiredFloat(key) : fallback;
}

int AnimationJsonObject::Integer(std::string_view key, int fallback) const {
    if (!Has(key)) return fallback;
    const nlohmann::json& v = Required(key);
    // The JSON number 3.0 is stored as floating point, so it is refused here although its value is
    // whole.
    if (!v.is_number_integer()) FailAt(key, "must be a whole number, got " + TypeName(v));
    long long i = v.get<long long>();
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
        FailAt(key, "is out of the 32-bit range");
    return static_cast<int>(i);
}

bool AnimationJsonObject::Bool(std::string_view key, bool fallback) const {
    if (!Has(key)) return fallback;
    const nlohmann::json& v = Required(key);
    if (!v.is_boolean()) FailAt(key, "must be true or false, got " + TypeName(v));
    return v.get<bool>();
}

const nlohmann::json* AnimationJsonObject::OptionalArray(std::string_view key) const {
    if (!Has(key)) return nullptr;
    // The pointer leads into the caller's document, so it is valid only as long as that document
    // lives unchanged.
    return &RequiredArray(key);
}

const nlohmann::json& AnimationJsonObject::RequiredArray(std::string_view key) const {
    const nlohmann::json& v = Required(key);
    if (!v.is_array()) FailAt(key, "must be an array, got " + TypeName(v));
    return v;
}

std::string AnimationJsonObject::ChildEntry(std::string_view key, std::size_t index,
                                            std::string_view name) const {
    // The top-level object has an empty entry, so its children get no leading separator:
    // "layers[0]" at the top, then "layers[0] 'Base' / states[2]" one level down.
    std::string e = entry_.empty() ? std::string() : entry_ + " / ";
    e += std::string(key) + "[" + std::to_string(index) + "]";
    if (!name.empty()) e += " '" + std::string(name) + "'";
    return e;
}

void AnimationJsonObject::Fail(const std::string& message) const {
    throw AnimationError(file_, entry_, message);
}

void AnimationJsonObject::FailAt(std::string_view key, const std::string& message) const {
    Fail("'" + std::string(key) + "' " + message);
}

std::string AnimationJsonObject::TypeName(const nlohmann::json& value) {
    if (value.is_null()) return "null";
    if (value.is_boolean()) return "a boolean";
    // This covers integers and floating point alike, so both 3 and 3.5 are reported as "a number".
    if (value.is_number()) return "a number";
    if (value.is_string()) return "a string";
    if (value.is_array()) return "an array";
    return "an object";
}

} // namespace engine
