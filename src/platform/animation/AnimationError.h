#pragma once
// A content error in an animator controller file: names the file and the entry (a path such as
// "layers[0] 'Base' / states[2] 'Speech1' / transitions[0]") so an author can find it at once.
#include <string>

#include "platform/core/ContentError.h"

namespace engine {

// A ContentError, so every loader's caller reports it the same way.
class AnimationError : public ContentError {
public:
    AnimationError(std::string file, std::string entry, const std::string& message);

    const std::string& File() const { return file_; }
    const std::string& Entry() const { return entry_; }

private:
    std::string file_;
    std::string entry_;
};

} // namespace engine
