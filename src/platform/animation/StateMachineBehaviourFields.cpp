/*
 * Reads typed values from one behaviour's JSON entry into the behaviour's members. Each Field
 * overload looks its key up through Find, leaves the member untouched when the key is absent, and
 * throws through Fail when the type is wrong. Find also notes each key in read_, which
 * CheckAllRead uses to reject unknown ones, so that check has to follow the last Field call.
 */
#include "platform/animation/StateMachineBehaviourFields.h"

#include "platform/animation/AnimationError.h"
#include "platform/animation/AnimationJsonObject.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/serialize/JsonReader.h"

namespace engine {

namespace {
// Callers use the pointer after the temporary optional is gone, so JsonOf must refer to the JSON
// node itself, not to something inside the ContentValue.
const nlohmann::json* JsonIn(const std::optional<ContentValue>& v) {
    return v ? &JsonOf(*v) : nullptr;
}
} // namespace

StateMachineBehaviourFields::StateMachineBehaviourFields(ContentValue object, std::string file,
                                                         std::string entry)
    : object_(object), file_(std::move(file)), entry_(std::move(entry)) {
    // The entry's own "type" key is not a field of the behaviour; noting it here keeps
    // CheckAllRead from rejecting it.
    read_.emplace_back("type");
}

std::optional<ContentValue> StateMachineBehaviourFields::Find(std::string_view key) {
    // Noted before the lookup, so the key counts as known whether or not the entry has it. A key
    // written as null is found, and then fails the type test instead of counting as absent.
    read_.emplace_back(key);
    const nlohmann::json& object = JsonOf(object_);
    auto it = object.find(key);
    if (it == object.end()) return std::nullopt;
    return ValueOf(*it);
}

// Always throws; the Field overloads rely on this to skip the conversion after a failed test.
void StateMachineBehaviourFields::Fail(std::string_view key, const std::string& message) const {
    throw AnimationError(file_, entry_, "field '" + std::string(key) + "' " + message);
}

void StateMachineBehaviourFields::Field(std::string_view key, bool& value) {
    if (const nlohmann::json* v = JsonIn(Find(key))) {
        if (!v->is_boolean()) Fail(key, "must be true or false, got " + AnimationJsonObject::TypeName(*v));
        value = v->get<bool>();
    }
}

void StateMachineBehaviourFields::Field(std::string_view key, int& value) {
    if (const nlohmann::json* v = JsonIn(Find(key))) {
        // A number written as 3.0 is refused, since the JSON library stores it as floating point.
        if (!v->is_number_integer())
            Fail(key, "must be a whole number, got " + AnimationJsonObject::TypeName(*v));
        const long long i = v->get<long long>();
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
            Fail(key, "is out of the 32-bit range");
        value = static_cast<int>(i);
    }
}

void StateMachineBehaviourFields::Field(std::string_view key, float& value) {
    if (const nlohmann::json* v = JsonIn(Find(key))) {
        if (!v->is_number() || !std::isfinite(v->get<double>()))
            Fail(key, "must be a number, got " + AnimationJsonObject::TypeName(*v));
        // Compared as a double before the cast, because converting a value outside the float range
        // is undefined; 1e39 stops here. Whole numbers are accepted, so 2 reads as 2.0.
        if (std::fabs(v->get<double>()) > static_cast<double>(std::numeric_limits<float>::max()))
            Fail(key, "must be a number a 32-bit float holds (at most 3.4e38 either way)");
        value = static_cast<float>(v->get<double>());
    }
}

void StateMachineBehaviourFields::Field(std::string_view key, std::string& value) {
    if (const nlohmann::json* v = JsonIn(Find(key))) {
        if (!v->is_string()) Fail(key, "must be a string, got " + AnimationJsonObject::TypeName(*v));
        value = v->get<std::string>();
    }
}

void StateMachineBehaviourFields::CheckAllRead() const {
    const nlohmann::json& object = JsonOf(object_);
    for (auto it = object.begin(); it != object.end(); ++it) {
        // Catches misspelt keys: with "spede" in the entry and Field("speed", ...) called, only
        // "speed" is in read_, so "spede" is reported instead of the default being kept silently.
        if (std::find(read_.begin(), read_.end(), it.key()) == read_.end())
            throw AnimationError(file_, entry_, "unknown field '" + it.key() + "'");
    }
}

} // namespace engine
