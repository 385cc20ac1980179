#pragma once
// A problem in a content file (scene, template, data asset, template XML): the message names the file and
// the entry. Content errors are never turned into silent defaults; the game's top level reports them.
#include <stdexcept>
#include <string>

namespace engine {

class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A misuse of the runtime by game code (changing what is being walked, a method name that does not exist).
class UsageError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

} // namespace engine
