#pragma once
// ContentChecker: reads every content file the game reads - the build list, scenes, object templates,
// animator controllers, level, dialogue and gesture-set assets, and the gesture templates they name - the
// way the game reads them, without running any game code, and reports each problem in one line that names
// the file and the entry.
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
