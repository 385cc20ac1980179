#pragma once
// ContentChecker: reads every content file the game reads - the build list, scenes, object templates,
// animator controllers, level, dialogue and gesture-set assets, the gesture templates they name, and the
// sounds, instruments, songs and voices under Audio/ (made as the game makes them) - the way the game reads
// them, without running any game code, and reports each problem in one line that names the file and entry.
#include <string>
#include <vector>

class ContentChecker {
public:
    struct Result {
        int filesChecked = 0;
        std::vector<std::string> problems;
    };
    // Checks everything under `contentRoot`.
    static Result CheckAll(const std::string& contentRoot);
};
