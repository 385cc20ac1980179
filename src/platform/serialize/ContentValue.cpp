/*
 * Turns the opaque pointer of a ContentValue back into the parser's node for each question asked
 * of it. Callers test the kind first and then take the value, because the conversions leave kind
 * errors to the library, whose exceptions name no file or field. Children come back as further
 * views into the same document.
 */
#include "platform/serialize/ContentValue.h"

#include "platform/serialize/JsonReader.h"

namespace engine {
namespace {
const nlohmann::json& J(const ContentValue& v) {
    return JsonOf(v);
}
} // namespace

bool ContentValue::IsNull() const {
    return J(*this).is_null();
}
bool ContentValue::IsBool() const {
    return J(*this).is_boolean();
}
bool ContentValue::IsInteger() const {
    return J(*this).is_number_integer();
}
bool ContentValue::IsUnsigned() const {
    // Also true for small values: the library's parser stores 5 as unsigned and -5 as signed, so
    // callers still compare AsUnsigned with their own limit.
    return J(*this).is_number_unsigned();
}
bool ContentValue::IsNumber() const {
    return J(*this).is_number();
}
bool ContentValue::IsString() const {
    return J(*this).is_string();
}
bool ContentValue::IsArray() const {
    return J(*this).is_array();
}
bool ContentValue::IsObject() const {
    return J(*this).is_object();
}

bool ContentValue::AsBool() const {
    return J(*this).get<bool>();
}
long long ContentValue::AsInt() const {
    // Converts without a range check: 2.7 would give 2, so callers ask IsInteger first.
    return J(*this).get<long long>();
}
unsigned long long ContentValue::AsUnsigned() const {
    return J(*this).get<unsigned long long>();
}
double ContentValue::AsDouble() const {
    return J(*this).get<double>();
}
std::string ContentValue::AsString() const {
    return J(*this).get<std::string>();
}

std::size_t ContentValue::size() const {
    const auto& j = J(*this);
    // The library counts a scalar as size 1, hence the kind test.
    return j.is_array() || j.is_object() ? j.size() : 0;
}
ContentValue ContentValue::operator[](std::size_t i) const {
    return ValueOf(J(*this)[i]);
}
bool ContentValue::Has(std::string_view key) const {
    const auto& j = J(*this);
    // A member whose value is null still counts as present.
    return j.is_object() && j.contains(key);
}
ContentValue ContentValue::operator[](std::string_view key) const {
    // Unlike operator[] on a const json, at() throws when the key is missing.
    return ValueOf(J(*this).at(key));
}

std::vector<std::pair<std::string, ContentValue>> ContentValue::Members() const {
    std::vector<std::pair<std::string, ContentValue>> out;
    const auto& j = J(*this);
    if (!j.is_object()) return out;
    out.reserve(j.size());
    // Keys are copied, while values remain views that need the document alive.
    for (auto it = j.begin(); it != j.end(); ++it)
        out.emplace_back(it.key(), ValueOf(it.value()));
    return out;
}

const char* ContentValue::KindName() const {
    switch (J(*this).type()) {
    case nlohmann::json::value_t::null:
        return "null";
    case nlohmann::json::value_t::boolean:
        return "a boolean";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
        return "an integer";
    case nlohmann::json::value_t::number_float:
        return "a number";
    case nlohmann::json::value_t::string:
        return "a string";
    case nlohmann::json::value_t::array:
        return "an array";
    case nlohmann::json::value_t::object:
        return "an object";
    default:
        return "an unsupported value";
    }
}

std::string ContentValue::Text() const {
    // Strings come back quoted and escaped, and containers in full, so callers clip the result for
    // messages.
    return J(*this).dump();
}

} // namespace engine
