#pragma once
// ContentChecker: reads every content file the game reads - the build list, scenes, object templates,
// animator controllers, level, dialogue and gesture-set assets, materials and render pipeline data, the
// gesture templates they name, pictures, pointer scripts, and the sounds, instruments, songs and voices under
// Audio/ (made as the game makes them) - the way the game reads them, without running any game code, and
// reports each problem in one line that names the file and the entry. It also compiles every fragment shader
// as the game's copies run it (glslang), draws one frame of each render pipeline on a null device, and checks
// that two-choice scenarios' gesture sets have an entry for each choice.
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
