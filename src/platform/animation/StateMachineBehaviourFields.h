#pragma once
// The editor values of one behaviour entry in a controller file, read strictly: a key of the
// wrong type, or a key that no Field() call asked for, is an AnimationError naming the file and
// the entry (state and behaviour). "type" is the registry's and is never a field.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/serialize/ContentValue.h"

namespace engine {

class StateMachineBehaviourFields {
public:
    StateMachineBehaviourFields(ContentValue object, std::string file, std::string entry);

    // Each reads `key` into `value` when present and leaves the constructor default otherwise.
    void Field(std::string_view key, bool& value);
    void Field(std::string_view key, int& value);
    void Field(std::string_view key, float& value);
    void Field(std::string_view key, std::string& value);

    // Throws naming the first key that no Field() call read.
    void CheckAllRead() const;

private:
    std::optional<ContentValue> Find(std::string_view key);
    [[noreturn]] void Fail(std::string_view key, const std::string& message) const;

    ContentValue object_;
    std::string file_;
    std::string entry_;
    std::vector<std::string> read_;
};

} // namespace engine
