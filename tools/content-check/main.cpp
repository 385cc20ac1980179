// content-check: reads every content file as the game would and lists the problems.
//   content-check [--content DIR]
// Output: one line per problem ("error: <file>: <entry>: <what>"), then a summary line.
// Exit codes: 0 no problems, 1 problems found, 2 bad usage, 3 the checker itself failed.
#include <cstdio>
#include <string>

#include "ContentChecker.h"

int main(int argc, char** argv) {
    std::string root = QUILL_CONTENT_DIR;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--content" && i + 1 < argc)
            root = argv[++i];
        else {
            std::fprintf(stderr,
                         "content-check: unknown argument '%s'\nusage: content-check [--content DIR]\n",
                         a.c_str());
            return 2;
        }
    }
    ContentChecker::Result r;
    try {
        r = ContentChecker::CheckAll(root);
    } catch (const std::exception& e) { // the checker catches per file; this is a fault of the checker itself
        std::fprintf(stderr, "content-check: internal error: %s\n", e.what());
        return 3;
    }
    for (const auto& p : r.problems)
        std::fprintf(stdout, "error: %s\n", p.c_str());
    std::fprintf(stdout, "content-check: %d files checked, %zu problems\n", r.filesChecked,
                 r.problems.size());
    return r.problems.empty() ? 0 : 1;
}
