#pragma once
// A content error in an animator controller file: names the file and the entry (a path such as
// "layers[0] 'Base' / states[2] 'Speech1' / transitions[0]") so an author can find it at once.
#include <string>

#include "platform/core/ContentError.h"

namespace engine {

class AnimationError : public ContentError {
public:
    AnimationError(std::string file, std::string entry, const std::string& message);

    const std::string& Entry() const { return entry_; }

private:
    std::string entry_;
};

} // namespace engine
